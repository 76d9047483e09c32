# The libraries that are compiled into the driver. Both builds compile the same sources, which are
# fetched once into a folder beside the builds.
cmake_path(GET PROJECT_BINARY_DIR PARENT_PATH builds)
set(THIRD_PARTY_DIR ${builds}/third_party CACHE PATH "Holds the fetched library sources")
execute_process(COMMAND ${PYTHON} ${PROJECT_SOURCE_DIR}/tools/fetch_sources.py ${THIRD_PARTY_DIR}
  COMMAND_ERROR_IS_FATAL ANY)

set(third_party_config ${PROJECT_SOURCE_DIR}/platform/gfx/config)

# add_third_party(<target> <folder> <sources in it>)
function(add_third_party name folder)
  list(TRANSFORM ARGN PREPEND ${folder}/)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} SYSTEM PUBLIC ${folder} ${third_party_config})
  # Their warnings and their harmless undefined behaviour are not ours to mend; memory errors are
  # still caught.
  target_compile_options(${name} PRIVATE -O2 -w -fno-sanitize=undefined)
endfunction()

# Copies installed files out of /usr/include, whose other headers the cross compiler must not see.
function(stage_installed folder)
  list(TRANSFORM ARGN PREPEND /usr/include/)
  file(COPY ${ARGN} DESTINATION ${THIRD_PARTY_DIR}/${folder})
endfunction()

add_third_party(freetype ${THIRD_PARTY_DIR}/freetype
  src/base/ftbase.c src/base/ftbitmap.c src/base/ftdebug.c src/base/ftglyph.c src/base/ftinit.c
  src/base/ftstroke.c src/base/ftsystem.c
  src/autofit/autofit.c src/sfnt/sfnt.c src/smooth/smooth.c src/truetype/truetype.c)
target_include_directories(freetype SYSTEM PUBLIC ${THIRD_PARTY_DIR}/freetype/include)
target_compile_definitions(freetype
  PUBLIC FT_CONFIG_OPTIONS_H=<freetype_options.h>
  PRIVATE FT_CONFIG_MODULES_H=<freetype_modules.h> FT2_BUILD_LIBRARY)

add_third_party(zlib ${THIRD_PARTY_DIR}/zlib
  adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
target_compile_definitions(zlib PUBLIC Z_SOLO PRIVATE NO_GZIP)

add_third_party(png ${THIRD_PARTY_DIR}/libpng
  png.c pngerror.c pngget.c pngmem.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c)
target_link_libraries(png PRIVATE zlib)

# #include <LzmaDec.h>
stage_installed(lzma lzma/LzmaDec.c lzma/LzmaDec.h lzma/Types.h)
add_third_party(lzma ${THIRD_PARTY_DIR}/lzma LzmaDec.c)

# #include <uthash.h>
stage_installed(uthash uthash.h)
add_library(uthash INTERFACE)
target_include_directories(uthash SYSTEM INTERFACE ${THIRD_PARTY_DIR}/uthash)

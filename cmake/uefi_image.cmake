# The image has to fit a flash chip, and only drawing and inflating are worth their size in speed.
foreach(layer engine post pages driver)
  target_compile_options(${layer} PRIVATE -Os)
endforeach()

# What a hosted program gets from its C and C++ libraries. Objects, so that every image has them
# whichever library asks.
file(GLOB_RECURSE sources CONFIGURE_DEPENDS platform/*.cpp)
list(FILTER sources INCLUDE REGEX "/freestanding/")
add_library(freestanding OBJECT ${sources})
target_link_libraries(freestanding PRIVATE house_rules)
# The compiler must not turn the loops of memcpy and its kin into calls of themselves.
target_compile_options(freestanding PRIVATE -fno-tree-loop-distribute-patterns)

# add_uefi_image(<name> ENTRY <function> HEADER <declares it> [APPLICATION]
#                [SOURCES <files>] [LAYERS <libraries>] [OUTPUT <file>])
# Makes <build>/<name>.efi, a boot-service driver unless APPLICATION is given. The target is
# <name>_image. Its own file, <name>.sym, keeps the symbols, with addresses as offsets in the image.
function(add_uefi_image name)
  cmake_parse_arguments(PARSE_ARGV 1 image APPLICATION "ENTRY;HEADER;OUTPUT" "SOURCES;LAYERS")
  if(image_APPLICATION)
    set(kind Application)
    set(subsystem 10)
  else()
    set(kind Driver)
    set(subsystem 11)
  endif()
  if(NOT image_OUTPUT)
    set(image_OUTPUT ${PROJECT_BINARY_DIR}/${name}.efi)
  endif()

  set(target ${name}_image)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/image_main.cpp.in ${name}_main.cpp @ONLY)
  add_executable(${target} ${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp ${image_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name} SUFFIX .sym RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/symbols)
  target_link_options(${target} PRIVATE -nostdlib -shared
    LINKER:--subsystem,${subsystem},-e,ImageMain,--image-base,0,--exclude-all-symbols
    LINKER:--disable-auto-import,--no-insert-timestamp)
  # A layer's ports are defined by the layers above it, so the linker goes round.
  target_link_libraries(${target} PRIVATE freestanding
    -Wl,--start-group ${image_LAYERS} platform -Wl,--end-group)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_STRIP} -o ${image_OUTPUT} $<TARGET_FILE:${target}>
    BYPRODUCTS ${image_OUTPUT})
endfunction()

# Mathematics and compiler support; both come last on the linker's command line.
set(CMAKE_CXX_STANDARD_LIBRARIES "-lmingwex -lgcc")

# What the 2D layer adds to the platform library.
target_link_libraries(platform PRIVATE freetype png PUBLIC lzma uthash)

# The built-in font stands in for the board's fonts, so Latin, Cyrillic and a few signs will do.
set(FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "The font to subset")
set(FONT_BASIC_RANGES 20-7E,A0-17F,400-45F,2010-2026,20AC,2103,2122,2190-2193,25A0-25CF)
set(builtin_font ${PROJECT_BINARY_DIR}/builtin_font.ttf)
add_tool_step(subset_font.py OUTPUT ${builtin_font} DEPENDS ${FONT_SOURCE}
  ARGS ${FONT_SOURCE} ${builtin_font} --unicodes ${FONT_BASIC_RANGES})
embed_file(platform BuiltinFontBytes platform/gfx/builtin_font.h ${builtin_font})

# Every test of a screen runs through the pixel loops.
file(GLOB pixel_loops platform/gfx/raster/*.cpp platform/gfx/codecs/*.cpp)
set_source_files_properties(${pixel_loops} PROPERTIES COMPILE_OPTIONS -O2)

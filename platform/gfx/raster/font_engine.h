// FreeType, which draws the shapes as well as the glyphs.
#pragma once

#include <freetype/freetype.h>

// Started on first use; null when there is no memory.
FT_Library GetFontEngine();
// Every face must have been closed.
void ReleaseFontEngine();

// FreeType's coordinates are 26.6 fixed point.
inline constexpr int kSubpixelsPerPixel = 64;

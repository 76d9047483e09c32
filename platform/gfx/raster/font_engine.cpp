/*
 * Holds one shared FreeType library, started on demand; after a failed start or a release, the
 * next request tries again.
 */
#include "platform/gfx/raster/font_engine.h"

namespace {

FT_Library gFontEngine = nullptr;

}  // namespace

FT_Library GetFontEngine() {
  if (!gFontEngine && FT_Init_FreeType(&gFontEngine) != FT_Err_Ok) gFontEngine = nullptr;
  return gFontEngine;
}

void ReleaseFontEngine() {
  if (gFontEngine) FT_Done_FreeType(gFontEngine);
  gFontEngine = nullptr;
}

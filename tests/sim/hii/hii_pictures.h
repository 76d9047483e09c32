// The HII font and image protocols. The font has the system font's metrics, and a filled box for
// every glyph; characters of the East Asian scripts are twice as wide.
#pragma once

#include "tests/sim/hii/hii_database.h"

namespace sim {

class HiiPictures : Pinned {
 public:
  HiiPictures(Handles& handles, Pool& pool, HiiDatabase& database);

  // GetGlyph answers EFI_WARN_UNKNOWN_GLYPH, without an image, for these.
  std::u16string missingGlyphs;

 private:
  EFI_STATUS NewCanvas(size_t width, size_t height, EFI_IMAGE_OUTPUT** image);

  EFI_STATUS StringToImage(EFI_HII_OUT_FLAGS flags, const char16_t* text,
                           const EFI_FONT_DISPLAY_INFO* style, EFI_IMAGE_OUTPUT** image, size_t x,
                           size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount, size_t* columns);
  EFI_STATUS GetGlyph(char16_t character, const EFI_FONT_DISPLAY_INFO* style,
                      EFI_IMAGE_OUTPUT** image, size_t* baseline);
  EFI_STATUS NewImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID* id, const EFI_IMAGE_INPUT* image);
  EFI_STATUS GetImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID id, EFI_IMAGE_INPUT* image);

  Pool& pool_;
  HiiDatabase& database_;
  Interface<EFI_HII_FONT_PROTOCOL> font_;
  Interface<EFI_HII_IMAGE_PROTOCOL> images_;
};

}  // namespace sim

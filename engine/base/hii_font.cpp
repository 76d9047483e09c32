#include "engine/base/hii_font.h"

#include <algorithm>
#include <optional>

#include "engine/base/hii_services.h"

namespace {

// The pixel width of each UTF-16 character; 0 until it has been measured.
Buffer gGlyphWidths;

void FreeFontImage(EFI_IMAGE_OUTPUT* image) {
  if (image) FreePoolAndClear(image->Image.Bitmap);
  FreePoolAndClear(image);
}

std::optional<uint8_t> MeasureGlyph(char16_t character) {
  if (gGlyphWidths[character] != 0) return gGlyphWidths[character];
  EFI_IMAGE_OUTPUT* glyph = nullptr;
  size_t baseline = 0;
  if (IsError(gHiiFont->GetGlyph(gHiiFont, character, nullptr, &glyph, &baseline)))
    return std::nullopt;
  if (!glyph) return character == u' ' ? 0 : MeasureGlyph(u' ');
  gGlyphWidths[character] = static_cast<uint8_t>(glyph->Width);
  FreeFontImage(glyph);
  return gGlyphWidths[character];
}

}  // namespace

size_t GetStringWidth(std::u16string_view text) {
  if (!gGlyphWidths) gGlyphWidths = Buffer::Allocate(UINT16_MAX + 1);
  if (!gGlyphWidths || !gHiiFont) return 0;
  size_t pixels = 0;
  for (const char16_t character : text) {
    const auto width = MeasureGlyph(character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / EFI_GLYPH_WIDTH * kColumnWidth;
}

void FreeGlyphWidthCache() { gGlyphWidths = {}; }

bool HasGlyphsFor(std::u16string_view text) {
  if (!gHiiFont) return false;
  for (const char16_t character : text) {
    if (character < u' ' || character == NARROW_CHAR || character == WIDE_CHAR) continue;
    EFI_IMAGE_OUTPUT* glyph = nullptr;
    size_t baseline = 0;
    const EFI_STATUS status = gHiiFont->GetGlyph(gHiiFont, character, nullptr, &glyph, &baseline);
    FreeFontImage(glyph);
    // A warning means that another glyph stood in.
    if (status != EFI_SUCCESS) return false;
  }
  return true;
}

EFI_STATUS RenderStringImage(const std::u16string& text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, STRING_IMAGE& image) {
  const EFI_FONT_DISPLAY_INFO style{
      foreground, background,
      EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE};

  // The first pass only measures.
  EFI_IMAGE_OUTPUT* scratch = nullptr;
  EFI_HII_ROW_INFO* rows = nullptr;
  size_t rowCount = 0;
  const EFI_STATUS status =
      gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text.c_str(), &style, &scratch, 0, 0,
                              &rows, &rowCount, nullptr);
  if (IsError(status)) return status;
  FreeFontImage(scratch);
  const PoolPtr<EFI_HII_ROW_INFO> line(rows);
  if (rowCount == 0 || line->LineWidth == 0) return EFI_NOT_FOUND;

  const size_t height = std::max<size_t>(line->LineHeight, EFI_GLYPH_HEIGHT);
  image.width = line->LineWidth;
  image.pixels = Buffer::Allocate(image.width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  if (!image.pixels) return EFI_OUT_OF_RESOURCES;
  EFI_IMAGE_OUTPUT canvas{static_cast<uint16_t>(image.width),
                          static_cast<uint16_t>(height),
                          {image.pixels.As<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>().data()}};
  EFI_IMAGE_OUTPUT* target = &canvas;
  return gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text.c_str(), &style, &target, 0,
                                 0, nullptr, nullptr, nullptr);
}

// Measuring and drawing text in the firmware's own font.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/buffer.h"
#include "platform/uefi/hii.h"

// GetStringWidth counts this much for one column of text.
inline constexpr size_t kColumnWidth = 19;

size_t GetStringWidth(std::u16string_view text);
inline size_t GetStringColumns(std::u16string_view text) {
  return GetStringWidth(text) / kColumnWidth;
}

void FreeGlyphWidthCache();

// Whether the firmware's font has a glyph of its own for every printable character of the text.
bool HasGlyphsFor(std::u16string_view text);

// One line of text, EFI_GLYPH_HEIGHT rows of `width` pixels.
struct STRING_IMAGE {
  Buffer pixels;
  size_t width = 0;
};

EFI_STATUS RenderStringImage(const std::u16string& text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, STRING_IMAGE& image);

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/glyph_cache.h"
#include "platform/gfx/raster/coverage_mask.h"
#include "platform/gfx/raster/outline.h"
#include "platform/gfx/typeface.h"

struct Glyph {
  char32_t character = 0;
  SkGlyphMetrics metrics;
  // Relative to the pen on the baseline.
  CoverageMask mask;
};

// The glyphs of one typeface at one size that have been asked for so far.
class GlyphStrike {
 public:
  // Null without a usable font. Other strikes may be dropped to keep the cache in its budget.
  static GlyphStrike* Find(const SkPaint& paint);
  static void DropAllOf(const SkTypeface& typeface);

  // Takes over a size object of the typeface's face.
  GlyphStrike(const SkTypeface& typeface, FT_Size size, int32_t emSize);
  ~GlyphStrike();
  GlyphStrike(const GlyphStrike&) = delete;
  GlyphStrike& operator=(const GlyphStrike&) = delete;

  // Valid until the next call.
  const Glyph& glyph(char32_t character);
  // Unhinted, for text that is scaled or rotated.
  Outline outline(char32_t character) const;

  SkFontMetrics fontMetrics() const;
  size_t byteSize() const { return byteSize_; }

 private:
  bool loadIntoSlot(char32_t character, FT_Int32 flags) const;
  Outline slotOutline() const;
  Glyph render(char32_t character) const;

  const SkTypeface& typeface_;
  FT_Size size_;
  int32_t emSize_;  // 26.6 fixed point
  size_t byteSize_ = sizeof(GlyphStrike);
  // By the character's low bits, so that a bucket of Latin text holds one glyph.
  std::array<std::vector<Glyph>, 128> buckets_;
};

// Measuring text. Glyphs are loaded and rendered once for each typeface and size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gfx/paint.h"

// Whole pixels from the baseline, growing downwards: the ascent is negative.
struct SkFontMetrics {
  float ascent = 0;
  float descent = 0;
  float leading = 0;
};

struct SkGlyphMetrics {
  // 16.16 fixed point, always whole pixels.
  int32_t advance = 0;
  // By how much hinting moved the left and right side bearings, in 26.6 fixed point.
  int16_t lsbDelta = 0;
  int16_t rsbDelta = 0;
};

class GlyphStrike;

// Attaches to the glyphs of a paint's typeface and size. Keep it for one measuring call, not
// across a purge or the typeface's end. Without a usable font all metrics are 0.
class SkGlyphCache {
 public:
  explicit SkGlyphCache(const SkPaint& paint);

  // A character that the font lacks has the metrics of the font's "missing" glyph. Control
  // characters are blank and have no width.
  SkGlyphMetrics glyphMetrics(char32_t character) const;
  SkFontMetrics fontMetrics() const;

 private:
  GlyphStrike* strike_;
};

class SkGraphics {
 public:
  // Drops cached glyphs, least recently used first, until at most `bytes` are held.
  static void SetFontCacheUsed(size_t bytes);
  static size_t GetFontCacheUsed();
};

// Takes the first character off a text that is not empty, combining a surrogate pair.
char32_t TakeCharacter(std::u16string_view& text);

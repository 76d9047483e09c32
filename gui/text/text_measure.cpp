#include "gui/text/text_measure.h"

namespace {

// Advances are whole pixels in 16.16; the hinting deltas are 26.6 and round to whole pixels too.
constexpr int kAdvanceFractionBits = 16;
constexpr int kDeltaFractionBits = 6;
constexpr int32_t kHalfDeltaPixel = 1 << (kDeltaFractionBits - 1);

}  // namespace

char32_t CTextPen::Advance() {
  std::u16string_view rest = text_;
  rest.remove_prefix(index_);
  const char32_t character = TakeCharacter(rest);
  index_ = text_.size() - rest.size();

  const SkGlyphMetrics glyph = glyphs_.glyphMetrics(character);
  x_ += (glyph.advance >> kAdvanceFractionBits) +
        ((glyph.lsbDelta - previousRsbDelta_ + kHalfDeltaPixel) >> kDeltaFractionBits);
  previousRsbDelta_ = glyph.rsbDelta;
  return character;
}

int32_t MeasureText(std::u16string_view text, const SkPaint& paint) {
  CTextPen pen(text, paint);
  while (!pen.AtEnd()) pen.Advance();
  return pen.GetX();
}

size_t CountFittingCharacters(std::u16string_view text, const SkPaint& paint, int32_t width) {
  CTextPen pen(text, paint);
  while (!pen.AtEnd()) {
    pen.Advance();
    if (pen.GetX() >= width) break;
  }
  return pen.GetIndex();
}

size_t BreakLine(std::u16string_view text, const SkPaint& paint, int32_t width) {
  if (const size_t lineFeed = text.find(u'\n'); lineFeed != text.npos) {
    text.remove_suffix(text.size() - lineFeed - 1);
  }
  size_t wordStart = 0;
  bool afterSpace = false;
  for (CTextPen pen(text, paint); !pen.AtEnd();) {
    const size_t start = pen.GetIndex();
    const bool isSpace = IsWhiteSpace(pen.Advance());
    if (afterSpace && !isSpace) wordStart = start;
    afterSpace = isSpace;
    if (pen.GetX() <= width) continue;

    size_t end = pen.GetIndex();
    if (!isSpace) return wordStart != 0 ? wordStart : start != 0 ? start : end;
    while (end < text.size() && IsWhiteSpace(text[end])) ++end;
    return end;
  }
  return text.size();
}

#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gfx/glyph_cache.h"
#include "platform/gfx/paint.h"

// Walks along a line of text, character by character, keeping the pen's position.
class CTextPen {
 public:
  CTextPen(std::u16string_view text, const SkPaint& paint) : text_(text), glyphs_(paint) {}

  bool AtEnd() const { return index_ == text_.size(); }
  // Passes the next character, or surrogate pair, and returns it.
  char32_t Advance();
  size_t GetIndex() const { return index_; }  // UTF-16 units passed
  int32_t GetX() const { return x_; }         // pixels passed

 private:
  std::u16string_view text_;
  SkGlyphCache glyphs_;
  size_t index_ = 0;
  int32_t x_ = 0;
  int32_t previousRsbDelta_ = 0;
};

int32_t MeasureText(std::u16string_view text, const SkPaint& paint);

// Both give the UTF-16 units of the first line, at least one character of a text that has any.
// Up to and including the character that reaches the width:
size_t CountFittingCharacters(std::u16string_view text, const SkPaint& paint, int32_t width);
// Up to the first line feed or the last word that fits, with the white space that follows:
size_t BreakLine(std::u16string_view text, const SkPaint& paint, int32_t width);

inline bool IsWhiteSpace(char32_t character) { return character >= 1 && character <= U' '; }

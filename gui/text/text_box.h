#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gui/text/coloured_text.h"
#include "gui/view/view.h"
#include "platform/gfx/canvas.h"

// Breaks a text into lines and draws them.
class CTextBox {
 public:
  // Lines beyond this many are not drawn.
  static constexpr size_t kMaxLines = 50;

  struct STYLE {
    SkPaint paint;
    float lineAdvance;
    bool multiLine;
    bool wordWrap;
  };

  // Where the text goes. Centred and right-aligned lines ignore the rectangle's left edge and line
  // up within `alignWidth` instead.
  struct PLACEMENT {
    SkRect rect;
    int32_t alignWidth;
    Alignment horizontal;
    Alignment vertical;
  };

  CTextBox(std::u16string_view text, const STYLE& style);

  int32_t GetSingleLineWidth() const;
  // A width of 0 or less means that the room is not known yet: nothing wraps.
  float GetHeight(int32_t width) const;

  void Draw(SkCanvas& canvas, const PLACEMENT& placement, std::optional<size_t> caret) const;
  // Restyles the box for drawing its shadow or its glow.
  void SetBlur(const SkBlurMaskFilter& blur) { style_.paint.blur = blur; }
  void SetPlainColour(SkColor colour);

 private:
  std::vector<std::u16string_view> BreakIntoLines(int32_t width) const;
  float GetLineX(std::u16string_view line, const PLACEMENT& placement) const;
  size_t IndexOf(std::u16string_view line) const { return line.data() - content_.text.data(); }
  SkColor GetColourAt(size_t index) const;
  void DrawLine(SkCanvas& canvas, std::u16string_view line, float x, float baseline) const;
  void DrawCaret(SkCanvas& canvas, float x, float baseline) const;

  COLOURED_TEXT content_;
  STYLE style_;
};

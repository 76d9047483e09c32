#include "gui/text/text_box.h"

#include <algorithm>
#include <limits>

#include "gui/text/text_measure.h"

namespace {

constexpr float kCaretHeight = 16;

// The share of the spare room that goes before the text.
float ShareBefore(Alignment alignment) {
  return alignment == Alignment::Centre ? 0.5f : alignment == Alignment::End ? 1.0f : 0.0f;
}

}  // namespace

CTextBox::CTextBox(std::u16string_view text, const STYLE& style)
    : content_(ParseColouredText(text)), style_(style) {
  if (!style_.wordWrap) return;
  std::ranges::replace_if(
      content_.text, [](char16_t unit) { return unit == u'\t' || unit == u'\r'; }, u' ');
}

void CTextBox::SetPlainColour(SkColor colour) {
  style_.paint.color = colour;
  content_.changes.clear();
}

int32_t CTextBox::GetSingleLineWidth() const { return MeasureText(content_.text, style_.paint); }

std::vector<std::u16string_view> CTextBox::BreakIntoLines(int32_t width) const {
  const auto takeLine = style_.wordWrap ? BreakLine : CountFittingCharacters;
  std::vector<std::u16string_view> lines;
  for (std::u16string_view rest = content_.text; !rest.empty();) {
    lines.emplace_back(rest.data(), takeLine(rest, style_.paint, width));
    rest.remove_prefix(lines.back().size());
    if (!style_.multiLine) break;
  }
  return lines;
}

float CTextBox::GetHeight(int32_t width) const {
  if (width <= 0) width = std::numeric_limits<int32_t>::max();
  return BreakIntoLines(width).size() * style_.lineAdvance;
}

float CTextBox::GetLineX(std::u16string_view line, const PLACEMENT& placement) const {
  if (ShareBefore(placement.horizontal) == 0) return placement.rect.left;
  if (IndexOf(line) + line.size() != content_.text.size()) {
    while (!line.empty() && IsWhiteSpace(line.back())) line.remove_suffix(1);
  }
  const int32_t width = MeasureText(line, style_.paint);
  const int32_t middle = placement.alignWidth / 2;
  return std::max(0.0f, placement.horizontal == Alignment::Centre ? middle - width * 0.5f
                                                                  : placement.alignWidth - width);
}

void CTextBox::Draw(SkCanvas& canvas, const PLACEMENT& placement,
                    std::optional<size_t> caret) const {
  const SkRect& box = placement.rect;
  const SkFontMetrics font = SkGlyphCache(style_.paint).fontMetrics();
  const std::u16string_view text = content_.text;
  if (text.empty() && caret) DrawCaret(canvas, box.left, box.top - font.ascent);
  if (text.empty() || box.width() <= 0) return;

  std::vector<std::u16string_view> lines = BreakIntoLines(static_cast<int32_t>(box.width()));
  const float spare = box.height() - lines.size() * style_.lineAdvance;
  float top = box.top + spare * ShareBefore(placement.vertical);
  // The caret can stand in the empty line after a final line feed.
  if (style_.multiLine && text.back() == u'\n') lines.emplace_back(text.data() + text.size(), 0);
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);

  for (const std::u16string_view& line : lines) {
    const float x = GetLineX(line, placement);
    const float baseline = top - font.ascent;
    if (baseline + font.descent + font.leading > 0) DrawLine(canvas, line, x, baseline);

    const size_t column = caret.value_or(text.npos) - IndexOf(line);
    if (column < line.size() || (column == line.size() && &line == &lines.back())) {
      DrawCaret(canvas, x + MeasureText({line.data(), column}, style_.paint), baseline);
    }
    top += style_.lineAdvance;
    if (top >= box.bottom) break;
  }
}

SkColor CTextBox::GetColourAt(size_t index) const {
  const auto next =
      std::ranges::upper_bound(content_.changes, index, {}, &COLOURED_TEXT::CHANGE::index);
  return next == content_.changes.begin() ? style_.paint.color : std::prev(next)->colour;
}

void CTextBox::DrawLine(SkCanvas& canvas, std::u16string_view line, float x, float baseline) const {
  SkPaint paint = style_.paint;
  for (CTextPen pen(line, style_.paint); !pen.AtEnd();) {
    const size_t start = pen.GetIndex();
    const float penX = x + pen.GetX();
    if (IsWhiteSpace(pen.Advance())) continue;
    paint.color = GetColourAt(IndexOf(line) + start);
    canvas.drawText({line.data() + start, pen.GetIndex() - start}, penX, baseline, paint);
  }
}

void CTextBox::DrawCaret(SkCanvas& canvas, float x, float baseline) const {
  canvas.drawLine({x, baseline - kCaretHeight}, {x, baseline}, {.color = style_.paint.color});
}

#include "post/text/screen/text_drawing.h"

#include <algorithm>

#include "engine/base/text.h"
#include "platform/uefi/hii.h"
#include "post/text/screen/color_escape.h"
#include "post/text/screen/screen_buffer.h"

namespace {

size_t MeasureGlyph(char16_t character) { return MeasureText({&character, 1}); }

// Takes the next line off the front of a paragraph.
std::u16string_view TakeLine(std::u16string_view& paragraph, size_t width) {
  size_t length = paragraph.size();
  size_t dropped = 0;
  if (MeasureText(paragraph) > width) {
    length = std::max<size_t>(GetFittingLength(paragraph, width), 1);
    const size_t blank = paragraph.substr(0, length).rfind(u' ');
    if (blank != std::u16string_view::npos && blank > 0) {
      length = blank;
      dropped = 1;
    }
  }
  const auto line = paragraph.substr(0, length);
  paragraph.remove_prefix(length + dropped);
  return line;
}

}  // namespace

size_t MeasureWidestLine(std::u16string_view text) {
  size_t widest = 0;
  for (const auto line : SplitLines(text)) widest = std::max(widest, MeasureText(line));
  return widest;
}

bool IsWideGlyph(char16_t character) { return character != 0 && MeasureGlyph(character) == 2; }

size_t GetFittingLength(std::u16string_view text, size_t width) {
  size_t used = 0;
  for (size_t length = 0; length < text.size(); ++length) {
    used += MeasureGlyph(text[length]);
    if (used > width) return length;
  }
  return text.size();
}

std::u16string_view CutToWidth(std::u16string_view text, size_t width) {
  return text.substr(0, GetFittingLength(text, width));
}

std::u16string Ellipsize(std::u16string_view text, size_t width, size_t keep) {
  if (MeasureText(text) <= width) return std::u16string(text);
  return std::u16string(CutToWidth(text, keep)) + u"...";
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find_first_of(u"\r\n")));
    text.remove_prefix(lines.back().size());
    if (!text.empty()) text.remove_prefix(text.starts_with(u"\r\n") ? 2 : 1);
  }
  return lines;
}

std::vector<std::u16string> WrapText(std::u16string_view text, size_t width) {
  std::vector<std::u16string> lines;
  std::u16string_view colors;
  for (std::u16string_view paragraph : SplitLines(text)) {
    do {
      const auto line = TakeLine(paragraph, width);
      lines.emplace_back(ParseColorEscape(line) ? u"" : colors).append(line);
      if (const auto last = GetColorEscapeSequence(line); !last.empty()) colors = last;
    } while (!paragraph.empty());
  }
  return lines;
}

void DrawString(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  if (row >= gScreenRows || column >= kScreenCells) return;
  const size_t width = MeasureText(text);
  size_t cell = row * gScreenColumns + column;
  if (width == 0 || cell >= kScreenCells) return;
  if (attribute != 0) {
    std::fill_n(&gActiveScreen->attribute[cell], std::min(width, kScreenCells - cell), attribute);
  }

  uint8_t current = attribute;
  while (!text.empty() && cell < kScreenCells) {
    if (const auto escape = ParseColorEscape(text)) {
      current = escape->Apply(attribute);
      text.remove_prefix(escape->length);
      continue;
    }
    const char16_t character = text.front();
    text.remove_prefix(1);
    if (character == NARROW_CHAR || character == WIDE_CHAR) continue;
    gActiveScreen->character[cell] = character;
    if (current != 0) gActiveScreen->attribute[cell] = current;
    cell += IsWideGlyph(character) ? 2 : 1;
  }
}

void DrawAlignedString(size_t startColumn, size_t endColumn, size_t row, Justify justify,
                       std::u16string_view text, uint8_t attribute) {
  const size_t room = Remaining(endColumn, startColumn);
  const size_t spare = Remaining(room, MeasureText(text));
  size_t column = startColumn;
  if (justify == Justify::Right) {
    column += spare;
  } else if (justify == Justify::Centre) {
    column += spare / 2;
    text = text.substr(0, room);
  }
  DrawString(column, row, text, attribute);
}

void DrawWrappedText(size_t column, size_t row, size_t width, size_t maxLines,
                     std::u16string_view text, uint8_t attribute) {
  const auto lines = WrapText(text, width);
  for (size_t line = 0, drawn = 0; line < lines.size() && drawn < maxLines; ++line, ++drawn) {
    DrawString(column, row + drawn, lines[line], attribute);
    // Two line breaks in a row count as one.
    if (line + 1 < lines.size() && lines[line + 1].empty()) ++line;
  }
}

void DrawRepeated(size_t column, size_t row, size_t count, char16_t character, uint8_t attribute) {
  DrawString(column, row, std::u16string(std::min(count, kScreenCells), character), attribute);
}

void DrawScrollColumn(size_t column, size_t row, size_t height, size_t thumbBegin, size_t thumbEnd,
                      uint8_t attribute) {
  for (size_t y = 0; y < height; ++y) {
    char16_t glyph = y >= thumbBegin && y < thumbEnd ? Glyph::kBlock : Glyph::kShade;
    if (y == 0) glyph = Glyph::kUp;
    if (y + 1 == height) glyph = Glyph::kDown;
    DrawRepeated(column, row + y, 1, glyph, attribute);
  }
}

void DrawCharCell(char16_t character, size_t cellIndex) {
  if (cellIndex >= kScreenCells) return;
  gActiveScreen->character[cellIndex] = character;
  gActiveScreen->attribute[cellIndex] = EFI_WHITE;
}

void FillArea(size_t column, size_t row, size_t width, size_t height, uint8_t attribute) {
  width = std::min(width, Remaining(gScreenColumns - 1, column));
  height = std::min(height, Remaining(gScreenRows - 1, row));
  if (width == 0) return;
  for (size_t y = row; y < row + height; ++y) {
    const size_t cell = y * gScreenColumns + column;
    // The fill would take away the right half of a wide glyph.
    if (column != 0 && IsWideGlyph(gFlushedScreen->character[cell - 1])) {
      gActiveScreen->character[cell - 1] = u' ';
    }
    std::fill_n(&gActiveScreen->character[cell], width, u' ');
    std::fill_n(&gActiveScreen->attribute[cell], width, attribute);
  }
}

void DrawFrame(size_t column, size_t row, size_t width, size_t height) {
  if (height == 0 || width < 2 || width > gScreenColumns || height > gScreenRows) return;
  const std::u16string edge(width - 2, Glyph::kHorizontal);
  DrawString(column, row, Glyph::kTopLeft + edge + Glyph::kTopRight, 0);
  for (size_t y = row + 1; y + 1 < row + height; ++y) {
    DrawRepeated(column, y, 1, Glyph::kVertical, 0);
    DrawRepeated(column + width - 1, y, 1, Glyph::kVertical, 0);
  }
  DrawString(column, row + height - 1, Glyph::kBottomLeft + edge + Glyph::kBottomRight, 0);
}

void DrawPanel(size_t column, size_t row, size_t width, size_t height, uint8_t attribute,
               bool withFrame, bool withShadow) {
  if (withShadow) FillArea(column + 2, row + 1, width, height, 0);
  FillArea(column, row, width, height, attribute);
  if (withFrame) DrawFrame(column, row, width, height);
}

// Drawing into the live screen buffer. Nothing here marks rows or flushes. For strings an
// attribute of 0 keeps the cells' attributes, and ESC [ intensity ; foreground ; background m
// changes the colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/hii_font.h"
#include "platform/uefi/console.h"

enum class Justify : uint8_t { Centre = 0, Left = 1, Right = 2 };

namespace Glyph {
constexpr char16_t kHorizontal = u'─';
constexpr char16_t kVertical = u'│';
constexpr char16_t kTopLeft = u'┌';
constexpr char16_t kTopRight = u'┐';
constexpr char16_t kBottomLeft = u'└';
constexpr char16_t kBottomRight = u'┘';
constexpr char16_t kLeftJoint = u'├';
constexpr char16_t kRightJoint = u'┤';
constexpr char16_t kBlock = u'█';
constexpr char16_t kShade = u'░';
constexpr char16_t kUp = u'▲';
constexpr char16_t kDown = u'▼';
constexpr char16_t kLeft = u'◄';
constexpr char16_t kRight = u'►';
}  // namespace Glyph

// a - b, or 0 where a layout leaves no room.
constexpr size_t Remaining(size_t a, size_t b) { return a > b ? a - b : 0; }

// Widths are in cells.
inline size_t MeasureText(std::u16string_view text) { return GetStringColumns(text); }
size_t MeasureWidestLine(std::u16string_view text);
bool IsWideGlyph(char16_t character);
// How many leading characters fit into `width` cells.
size_t GetFittingLength(std::u16string_view text, size_t width);
std::u16string_view CutToWidth(std::u16string_view text, size_t width);
// The text itself up to `width` cells; a wider one is cut to `keep` cells, followed by "...".
std::u16string Ellipsize(std::u16string_view text, size_t width, size_t keep);

// Splits at LF, CR LF and CR. A final line break does not start another line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);
// Breaks a text into lines of at most `width` cells, at blanks where possible. Each line starts
// in the colours that the one before ended in. A line always takes at least one character.
std::vector<std::u16string> WrapText(std::u16string_view text, size_t width);

// Not clipped at the end of the row: a long text runs on into the next.
void DrawString(size_t column, size_t row, std::u16string_view text, uint8_t attribute);
void DrawAlignedString(size_t startColumn, size_t endColumn, size_t row, Justify justify,
                       std::u16string_view text, uint8_t attribute);
void DrawWrappedText(size_t column, size_t row, size_t width, size_t maxLines,
                     std::u16string_view text, uint8_t attribute);
// `count` times one narrow character.
void DrawRepeated(size_t column, size_t row, size_t count, char16_t character, uint8_t attribute);
// A scroll bar of `height` rows between its arrows. The thumb's rows count from `row`.
void DrawScrollColumn(size_t column, size_t row, size_t height, size_t thumbBegin, size_t thumbEnd,
                      uint8_t attribute);
// One character in white on black.
void DrawCharCell(char16_t character, size_t cellIndex);

// Blanks in `attribute`. Never covers the last row or the last column of the screen.
void FillArea(size_t column, size_t row, size_t width, size_t height, uint8_t attribute);
// A single-line frame in the cells' own attributes.
void DrawFrame(size_t column, size_t row, size_t width, size_t height);
void DrawPanel(size_t column, size_t row, size_t width, size_t height, uint8_t attribute,
               bool withFrame, bool withShadow);

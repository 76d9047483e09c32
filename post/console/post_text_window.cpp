#include "post/console/post_text_window.h"

#include <algorithm>
#include <cstring>

#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

size_t gPostTextRow = 0;
size_t gPostTextColumn = 0;
uint8_t gPostTextAttribute = 0;

namespace {

// The window starts out small enough for any console. Its left edge is the screen's.
constexpr size_t kStartBottom = 24;
constexpr size_t kStartRight = 80;

size_t gPostTextTop = 0;
size_t gPostTextBottom = kMaxScreenRows - 1;  // included
size_t gPostTextRight = kMaxScreenColumns;    // excluded
bool gPostTextShown = false;

void MoveCells(size_t to, size_t from, size_t count) {
  std::memmove(gActiveScreen->attribute.data() + to, gActiveScreen->attribute.data() + from, count);
  std::memmove(gActiveScreen->character.data() + to, gActiveScreen->character.data() + from,
               count * sizeof(char16_t));
}

void BlankCharacters(size_t first, size_t count) {
  std::fill_n(gActiveScreen->character.begin() + first, count, u' ');
}

// Scrolls when the cursor has left the visible part of the window.
void MakeRoomForCursor() {
  const size_t lastRow = std::min(gPostTextBottom, gScreenRows - 1);
  if (gPostTextRow <= lastRow) return;
  ScrollPostText();
  gPostTextRow = lastRow;
}

// Draws `text` up to its first line break or up to column `limit`, and returns what is left.
std::u16string_view WriteLine(std::u16string_view text, size_t limit) {
  MakeRoomForCursor();
  const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
  const size_t drawn = GetFittingLength(line, Remaining(limit, gPostTextColumn));
  DrawString(gPostTextColumn, gPostTextRow, line.substr(0, drawn), gPostTextAttribute);
  gPostTextColumn += drawn;
  text.remove_prefix(drawn);
  if (text.empty()) return text;

  // A lone CR stays on its row; the LF of a CR LF moves on in the next pass.
  const bool cut = drawn < line.size();
  gPostTextColumn = 0;
  if (cut || text.front() == u'\n') ++gPostTextRow;
  return text.substr(cut ? 0 : 1);
}

// Moves the text written so far below the picture, dropping the oldest rows that do not fit.
void PlaceTextBelow(size_t imageRows) {
  const size_t written = std::min(gPostTextRow, gScreenRows);
  const size_t kept = std::min(written, gScreenRows - imageRows);
  const size_t imageCells = imageRows * gScreenColumns;
  MoveCells(imageCells, (written - kept) * gScreenColumns, kept * gScreenColumns);
  BlankCharacters(0, imageCells);
  std::fill_n(gActiveScreen->attribute.begin(), imageCells, kBlankAttribute);

  gPostTextTop = imageRows;
  gPostTextRow = imageRows + kept;
  gPostTextBottom = std::min(gPostTextBottom, gScreenRows);
  gPostTextRight = std::min(gPostTextRight, gScreenColumns);
}

}  // namespace

void InitPostTextWindow() {
  gPostTextTop = gPostTextRow = gPostTextColumn = 0;
  gPostTextBottom = kStartBottom;
  gPostTextRight = kStartRight;
}

EFI_STATUS WritePostText(std::u16string_view text, bool newLine) {
  const size_t limit = newLine ? gPostTextRight : gScreenColumns;
  do {
    text = WriteLine(text, limit);
  } while (!text.empty());

  if (gPostTextShown) {
    MarkLinesDirty(gPostTextTop, gPostTextRow);
    FlushScreen();
  }
  if (newLine) {
    gPostTextColumn = 0;
    gPostTextRow = std::min(gPostTextRow + 1, gScreenRows);
    return EFI_SUCCESS;
  }
  if (gPostTextColumn > gScreenColumns) gPostTextColumn %= gScreenColumns;
  if (gPostTextRow > gPostTextBottom) MakeRoomForCursor();
  return EFI_SUCCESS;
}

void ScrollPostText() {
  if (gPostTextTop >= gPostTextBottom) return;
  const size_t width = std::min(gPostTextRight, gScreenColumns);
  for (size_t row = gPostTextTop; row < gPostTextBottom; ++row) {
    MoveCells(row * gScreenColumns, (row + 1) * gScreenColumns, width);
  }
  BlankCharacters(gPostTextBottom * gScreenColumns, width);
}

void ReflowPostText(size_t newColumns) {
  if (newColumns >= gScreenColumns) return;
  const size_t rows = std::min(gPostTextRow, gScreenRows);
  for (size_t row = 0; row < rows; ++row) {
    MoveCells(row * newColumns, row * gScreenColumns, newColumns);
  }
  BlankCharacters(rows * newColumns, rows * (gScreenColumns - newColumns));
}

void ShowPostTextWindow(size_t imageRows) {
  if (gPostTextTop == 0) PlaceTextBelow(std::min(imageRows, gScreenRows - 1));
  gPostTextShown = true;
  if (gPostTextTop < gPostTextRow) {
    MarkLinesDirty(gPostTextTop, gPostTextRow - 1);
    FlushScreen();
  }
}

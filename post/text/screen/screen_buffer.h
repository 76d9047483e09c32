// The in-memory image of the text console. Drawing only changes the live buffer; the drawer marks
// the rows it touched, and FlushScreen sends what differs from the console's contents.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/uefi/types.h"

constexpr size_t kMaxScreenColumns = 100;
constexpr size_t kMaxScreenRows = 31;
constexpr size_t kScreenCells = kMaxScreenColumns * kMaxScreenRows;
constexpr size_t kNoDirtyLine = 0xFFFF;

// Light grey on black.
constexpr uint8_t kBlankAttribute = 0x07;

// Cell (column, row) has index row * gScreenColumns + column. A wide glyph also takes the next
// cell, whose character is never sent.
struct SCREEN_BUFFER {
  static constexpr uint32_t kLive = 0x54434153;   // "SACT"
  static constexpr uint32_t kSaved = 0x56415353;  // "SSAV"

  uint32_t signature;
  std::array<uint8_t, kScreenCells> attribute;
  std::array<char16_t, kScreenCells> character;
};

extern SCREEN_BUFFER* gActiveScreen;
extern SCREEN_BUFFER* gFlushedScreen;  // What the console was last sent.
extern size_t gScreenColumns;
extern size_t gScreenRows;
extern size_t gDirtyLineFirst;
extern size_t gDirtyLineLast;

EFI_STATUS InitScreenBuffers();
void FreeScreenBuffers();

// Blanks the live buffer only.
void ClearScreenBuffer();
// Blanks the live buffer and the console, and marks every row.
void ClearScreen();

void MarkLinesDirty(size_t first, size_t last);
void MarkScreenDirty();
// For when the console was changed behind our back: the next flush resends all marked rows.
void ForgetFlushedScreen();
void FlushScreen();

// Text for a console's OutputString, with each run of wide glyphs between WIDE_CHAR and
// NARROW_CHAR: otherwise a console draws them two columns wide but moves its cursor by one, and
// the rest of the row lands short of its place. The span form needs room for 2 * text.size() + 2
// characters, the terminator included, and returns the length without it.
size_t MarkWideGlyphs(std::u16string_view text, std::span<char16_t> out);
std::u16string MarkWideGlyphs(std::u16string_view text);

// A copy of the live buffer for RestoreScreen, or null when out of memory.
SCREEN_BUFFER* SaveScreen();
// Shows a saved copy again and frees it. Ignores anything that is not a saved copy.
void RestoreScreen(SCREEN_BUFFER* saved);

// Saves the screen now and restores it at the end of the scope.
class ScreenRestorer {
 public:
  ScreenRestorer() : saved_(SaveScreen()) {}
  ScreenRestorer(const ScreenRestorer&) = delete;
  ScreenRestorer& operator=(const ScreenRestorer&) = delete;
  ~ScreenRestorer() { RestoreScreen(saved_); }

 private:
  SCREEN_BUFFER* saved_;
};

#include "post/text/screen/screen_buffer.h"

#include <algorithm>
#include <optional>

#include "platform/runtime/buffer.h"
#include "platform/uefi/console.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/services.h"
#include "post/text/screen/text_drawing.h"

SCREEN_BUFFER* gActiveScreen = nullptr;
SCREEN_BUFFER* gFlushedScreen = nullptr;
size_t gScreenColumns = kMaxScreenColumns;
size_t gScreenRows = kMaxScreenRows;
size_t gDirtyLineFirst = kNoDirtyLine;
size_t gDirtyLineLast = kNoDirtyLine;

namespace {

// Resending up to this many unchanged cells is cheaper than moving the cursor over them.
constexpr size_t kCheapCells = 10;

SCREEN_BUFFER* AllocateScreen() {
  return static_cast<SCREEN_BUFFER*>(AllocZeroedPool(sizeof(SCREEN_BUFFER)));
}

template <class Cells>
bool SameCells(const Cells& live, const Cells& flushed, size_t begin, size_t end) {
  return std::equal(live.begin() + begin, live.begin() + end, flushed.begin() + begin);
}

bool SameAttributes(size_t begin, size_t end) {
  return SameCells(gActiveScreen->attribute, gFlushedScreen->attribute, begin, end);
}

bool SameCharacters(size_t begin, size_t end) {
  return SameCells(gActiveScreen->character, gFlushedScreen->character, begin, end);
}

size_t NextGlyph(size_t cell) {
  return cell + (IsWideGlyph(gActiveScreen->character[cell]) ? 2 : 1);
}

// The end of the glyphs from `begin` on that share one attribute.
size_t FindRunEnd(size_t begin, size_t rowEnd) {
  size_t end = begin;
  while (end < rowEnd && gActiveScreen->attribute[end] == gActiveScreen->attribute[begin]) {
    end = NextGlyph(end);
  }
  return std::min(end, rowEnd);
}

struct CellRange {
  size_t begin;
  size_t end;
};

// The glyphs of a run from its first to its last changed one, and the rest of an old wide glyph
// that the last one covers only half of. Empty, at the run's end, when nothing changed.
CellRange FindChanges(CellRange run) {
  CellRange changes{run.end, run.end};
  for (size_t cell = run.begin; cell < run.end; cell = NextGlyph(cell)) {
    if (SameCharacters(cell, cell + 1)) continue;
    changes = {std::min(changes.begin, cell), std::min(NextGlyph(cell), run.end)};
  }
  if (changes.end < run.end && IsWideGlyph(gFlushedScreen->character[changes.end - 1])) {
    changes.end = std::min(NextGlyph(changes.end), run.end);
  }
  return changes;
}

// Sends rows, and sets the console's attribute and cursor only where they are not yet right.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) : console_(console) {}

  void SendRow(size_t row) {
    const size_t begin = row * gScreenColumns;
    const size_t end = begin + gScreenColumns;
    if (SameAttributes(begin, end) && SameCharacters(begin, end)) return;

    console_->EnableCursor(console_, false);
    MoveCursor(begin);
    // Writing the bottom-right cell would scroll the console.
    const size_t rowEnd = std::min(end, gScreenColumns * gScreenRows - 1);
    for (size_t cell = begin; cell < rowEnd;) cell = SendRun({cell, FindRunEnd(cell, rowEnd)});
  }

 private:
  // Returns the cell at which to go on.
  size_t SendRun(CellRange run) {
    if (run.end - run.begin > kCheapCells && SameAttributes(run.begin, run.end)) {
      const CellRange changes = FindChanges(run);
      if (changes.begin - run.begin > kCheapCells) return changes.begin;
      if (run.end - changes.end >= kCheapCells) run.end = changes.end;
    }
    Output(run);
    return run.end;
  }

  void Output(CellRange run) {
    std::array<char16_t, kMaxScreenColumns> glyphs{};
    size_t count = 0;
    for (size_t cell = run.begin; cell < run.end; cell = NextGlyph(cell)) {
      glyphs[count++] = gActiveScreen->character[cell];
    }
    std::array<char16_t, 2 * kMaxScreenColumns + 2> line{};
    MarkWideGlyphs({glyphs.data(), count}, line);
    if (attribute_ != gActiveScreen->attribute[run.begin]) {
      attribute_ = gActiveScreen->attribute[run.begin];
      console_->SetAttribute(console_, *attribute_);
    }
    if (cursor_ != run.begin) MoveCursor(run.begin);
    console_->OutputString(console_, line.data());
    cursor_ = run.end;
  }

  void MoveCursor(size_t cell) {
    console_->SetCursorPosition(console_, cell % gScreenColumns, cell / gScreenColumns);
    cursor_ = cell;
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_;
  std::optional<uint8_t> attribute_;
  size_t cursor_ = 0;
};

}  // namespace

size_t MarkWideGlyphs(std::u16string_view text, std::span<char16_t> out) {
  size_t length = 0;
  bool wide = false;
  for (const char16_t character : text) {
    if (IsWideGlyph(character) != wide) {
      wide = !wide;
      out[length++] = wide ? WIDE_CHAR : NARROW_CHAR;
    }
    out[length++] = character;
  }
  if (wide) out[length++] = NARROW_CHAR;
  out[length] = 0;
  return length;
}

std::u16string MarkWideGlyphs(std::u16string_view text) {
  std::u16string marked(2 * text.size() + 2, u'\0');
  marked.resize(MarkWideGlyphs(text, marked));
  return marked;
}

EFI_STATUS InitScreenBuffers() {
  FreeScreenBuffers();
  gFlushedScreen = AllocateScreen();
  if (gFlushedScreen != nullptr) gActiveScreen = AllocateScreen();
  if (gActiveScreen == nullptr) return EFI_OUT_OF_RESOURCES;
  ClearScreenBuffer();
  return EFI_SUCCESS;
}

void FreeScreenBuffers() {
  FreePoolAndClear(gFlushedScreen);
  FreePoolAndClear(gActiveScreen);
}

void ClearScreenBuffer() {
  gActiveScreen->signature = SCREEN_BUFFER::kLive;
  gActiveScreen->attribute.fill(kBlankAttribute);
  gActiveScreen->character.fill(u' ');
}

void ClearScreen() {
  ClearScreenBuffer();
  if (auto* console = gST->ConOut) {
    console->EnableCursor(console, false);
    console->SetAttribute(console, kBlankAttribute);
    console->ClearScreen(console);
    // Otherwise a text drawn again at its old place would count as already shown.
    *gFlushedScreen = *gActiveScreen;
  }
  MarkScreenDirty();
}

void MarkLinesDirty(size_t first, size_t last) {
  if (gDirtyLineFirst == kNoDirtyLine || gDirtyLineFirst > first) gDirtyLineFirst = first;
  if (gDirtyLineLast == kNoDirtyLine || gDirtyLineLast < last) gDirtyLineLast = last;
}

void MarkScreenDirty() { MarkLinesDirty(0, gScreenRows - 1); }

void ForgetFlushedScreen() {
  gFlushedScreen->attribute.fill(0);
  gFlushedScreen->character.fill(0);
}

void FlushScreen() {
  if (gDirtyLineFirst >= gScreenRows || gDirtyLineLast == kNoDirtyLine) return;
  if (gST->ConOut == nullptr) return;
  const size_t first = std::min(gDirtyLineFirst, gDirtyLineLast);
  const size_t last = std::min(std::max(gDirtyLineFirst, gDirtyLineLast), gScreenRows - 1);

  ConsoleWriter writer(gST->ConOut);
  for (size_t row = first; row <= last; ++row) writer.SendRow(row);

  const size_t begin = first * gScreenColumns;
  const size_t count = (last + 1) * gScreenColumns - begin;
  std::copy_n(&gActiveScreen->attribute[begin], count, &gFlushedScreen->attribute[begin]);
  std::copy_n(&gActiveScreen->character[begin], count, &gFlushedScreen->character[begin]);
  gDirtyLineFirst = gDirtyLineLast = kNoDirtyLine;
}

SCREEN_BUFFER* SaveScreen() {
  SCREEN_BUFFER* saved = AllocateScreen();
  if (saved == nullptr) return nullptr;
  *saved = *gActiveScreen;
  saved->signature = SCREEN_BUFFER::kSaved;
  return saved;
}

void RestoreScreen(SCREEN_BUFFER* saved) {
  if (saved == nullptr || saved->signature != SCREEN_BUFFER::kSaved) return;
  *gActiveScreen = *saved;
  gActiveScreen->signature = SCREEN_BUFFER::kLive;
  FreePoolAndClear(saved);
  ForgetFlushedScreen();
  MarkScreenDirty();
  FlushScreen();
}

// The boot popup as a small window that needs nothing but the console.
#include <algorithm>

#include "engine/hooks/hooks.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/boot/boot_menu.h"
#include "post/console/console.h"
#include "post/input/key_reader.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr size_t kLeft = 17;
constexpr size_t kWidth = 35;
constexpr size_t kTitleTop = 7;
constexpr size_t kTitleColumn = 30;
constexpr size_t kListTop = 9;
constexpr size_t kEntryColumn = 20;
constexpr size_t kMarkColumn = 50;
constexpr size_t kMaxVisible = 8;
constexpr size_t kMaxNameLength = 28;
constexpr size_t kCutNameLength = 25;

void DrawMark(char16_t mark, size_t column, size_t row) {
  DrawCharCell(mark, row * gScreenColumns + column);
}

void DrawWindow(size_t first, size_t highlighted) {
  const size_t count = gBootMenuList.size();
  const size_t visible = std::min(count, kMaxVisible);
  DrawFrame(kLeft, kTitleTop, kWidth, kListTop - kTitleTop + 1);
  DrawString(kTitleColumn, kTitleTop + 1, u"BBS MENU", EFI_WHITE);
  DrawPanel(kLeft, kListTop, kWidth, visible + 2, kBlankAttribute, true, false);
  DrawMark(Glyph::kLeftJoint, kLeft, kListTop);
  DrawMark(Glyph::kRightJoint, kLeft + kWidth - 1, kListTop);

  for (size_t i = 0; i < visible; ++i) {
    const std::u16string& name = gBootMenuList[first + i].name;
    DrawString(kEntryColumn, kListTop + 1 + i, Ellipsize(name, kMaxNameLength, kCutNameLength),
               first + i == highlighted ? EFI_WHITE : kBlankAttribute);
  }
  if (first > 0) DrawMark(Glyph::kUp, kMarkColumn, kListTop + 1);
  if (first + visible < count) DrawMark(Glyph::kDown, kMarkColumn, kListTop + visible);
  MarkScreenDirty();
  FlushScreen();
}

EFI_INPUT_KEY ReadFreshKey() {
  DiscardConsoleKeyStrokes();
  EFI_INPUT_KEY key{};
  do {
    WaitForConsoleKey();
  } while (IsError(ReadConsoleKeyStroke(&key)));
  return key;
}

}  // namespace

void ShowTextBbsPopup() {
  if (gST->ConOut == nullptr || gST->ConIn == nullptr) return;
  SelectTextMode();
  ClearGraphicsScreen();
  ClearScreen();

  size_t first = 0;
  size_t highlighted = 0;
  for (;;) {
    DrawWindow(first, highlighted);
    const EFI_INPUT_KEY key = ReadFreshKey();
    if (key.ScanCode == SCAN_ESC) {
      gBootMenuSelection = kNoBootMenuSelection;
      RunHook(HookBeforeBoot);
      return;
    }
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
      gBootMenuSelection = highlighted;
      return;
    }
    if (key.ScanCode == SCAN_UP && highlighted > 0) --highlighted;
    if (key.ScanCode == SCAN_DOWN && highlighted + 1 < gBootMenuList.size()) ++highlighted;
    first = std::clamp(first, Remaining(highlighted + 1, kMaxVisible), highlighted);
  }
}

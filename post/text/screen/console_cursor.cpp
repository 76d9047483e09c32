#include "post/text/screen/console_cursor.h"

#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

ConsoleCursor::ConsoleCursor()
    : wasVisible_(gST->ConOut != nullptr && gST->ConOut->Mode->CursorVisible) {}

ConsoleCursor::~ConsoleCursor() {
  if (auto* console = gST->ConOut) console->EnableCursor(console, wasVisible_);
}

void ConsoleCursor::Show(size_t column, size_t row, uint8_t attribute) const {
  auto* console = gST->ConOut;
  if (console == nullptr) return;
  const SIMPLE_TEXT_OUTPUT_MODE& mode = *console->Mode;
  if (mode.CursorVisible && static_cast<size_t>(mode.CursorColumn) == column &&
      static_cast<size_t>(mode.CursorRow) == row) {
    return;
  }
  console->SetAttribute(console, attribute);
  console->SetCursorPosition(console, column, row);
  console->EnableCursor(console, true);
}

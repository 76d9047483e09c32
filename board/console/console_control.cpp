#include "board/console/console_control.h"

#include <string>

#include "board/console/keyboard.h"
#include "platform/protocols/console_control.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

ScreenMode gMode = ScreenMode::Text;
std::u16string gLockPassword;

bool HasGraphics() { return IsProtocolInstalled(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid); }

EFI_STATUS GetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, ScreenMode* mode, bool* graphicsExists,
                   bool* stdInLocked) {
  if (!mode) return EFI_INVALID_PARAMETER;
  *mode = gMode;
  if (graphicsExists) *graphicsExists = HasGraphics();
  if (stdInLocked) *stdInLocked = gKeyboardLocked;
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, ScreenMode mode) {
  if (mode > ScreenMode::Graphics) return EFI_INVALID_PARAMETER;
  if (mode == gMode) return EFI_SUCCESS;
  if (mode == ScreenMode::Graphics && !HasGraphics()) return EFI_UNSUPPORTED;
  gMode = mode;
  if (gST->ConOut) {
    gST->ConOut->EnableCursor(gST->ConOut, false);
    gST->ConOut->ClearScreen(gST->ConOut);
  }
  return EFI_SUCCESS;
}

EFI_STATUS LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL*, const char16_t* password) {
  if (!password) return EFI_INVALID_PARAMETER;
  if (!gKeyboardLocked) {
    gLockPassword = password;
  } else if (gLockPassword == password) {
    WipeAndFreeString(gLockPassword);
  } else {
    return EFI_ACCESS_DENIED;
  }
  gKeyboardLocked = !gKeyboardLocked;
  return EFI_SUCCESS;
}

EFI_CONSOLE_CONTROL_PROTOCOL gProtocol{GetMode, SetMode, LockStdIn};

}  // namespace

EFI_STATUS StartConsoleControl() { return InstallProtocol(&gProtocol); }

}  // namespace board

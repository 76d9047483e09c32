#include "board/console/keyboard.h"

#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

namespace board {

bool gKeyboardLocked;

namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gHostInput;

EFI_STATUS ResetKeyboard(KeyCodeProtocol*, bool extendedVerification) {
  return gHostInput->Reset(gHostInput, extendedVerification);
}

EFI_STATUS ReadKey(KeyCodeProtocol*, KEY_RECORD* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA data{};
  do {
    const EFI_STATUS status = gHostInput->ReadKeyStrokeEx(gHostInput, &data);
    if (IsError(status)) return status;
  } while (gKeyboardLocked);
  *key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState,
          data.KeyState.KeyToggleState};
  return EFI_SUCCESS;
}

KeyCodeProtocol gKeyCode{ResetKeyboard, ReadKey};

template <typename Protocol>
EFI_STATUS InstallUnlessPresent(EFI_HANDLE handle, Protocol* instance) {
  return HandleProtocol<Protocol>(handle) ? EFI_SUCCESS : InstallProtocol(handle, instance);
}

}  // namespace

EFI_STATUS StartKeyboard() {
  gHostInput = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (!gHostInput || !gST->ConsoleOutHandle) return EFI_NOT_FOUND;
  gKeyCode.WaitForKey = gHostInput->WaitForKeyEx;
  for (const EFI_STATUS status : {InstallUnlessPresent(gST->ConsoleInHandle, &gKeyCode),
                                  InstallUnlessPresent(gST->ConsoleOutHandle, &gKeyCode),
                                  InstallUnlessPresent(gST->ConsoleOutHandle, gST->ConIn),
                                  InstallUnlessPresent(gST->ConsoleOutHandle, gHostInput)}) {
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

}  // namespace board

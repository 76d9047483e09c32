// Switches the screen between the text console and graphics, and locks the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

enum class ScreenMode : uint32_t { Text = 0, Graphics = 1 };

struct EFI_CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F42F7782-012E-4C12-9956-49F94304F721"_guid;

  // `graphicsExists` and `stdInLocked` may be null.
  EFI_STATUS (*GetMode)(EFI_CONSOLE_CONTROL_PROTOCOL* self, ScreenMode* mode, bool* graphicsExists,
                        bool* stdInLocked);
  EFI_STATUS (*SetMode)(EFI_CONSOLE_CONTROL_PROTOCOL* self, ScreenMode mode);
  // Swallows all keys until it is called again with the same password.
  EFI_STATUS (*LockStdIn)(EFI_CONSOLE_CONTROL_PROTOCOL* self, const char16_t* password);
};
static_assert(offsetof(EFI_CONSOLE_CONTROL_PROTOCOL, LockStdIn) == 0x10);

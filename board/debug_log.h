#pragma once

#include "platform/uefi/types.h"

namespace board {

// Writes one line, in the ASCII print dialect, to the debug port (debug.log under QEMU).
void Log(const char* format, ...);

// Installs the status-code protocol, which logs "status code TTTTTTTT VVVVVVVV" (type, value).
EFI_STATUS StartStatusCodeLog();

}  // namespace board

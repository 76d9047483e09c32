// The key-code protocol, over the host's text input.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// While set, all keys are thrown away.
extern bool gKeyboardLocked;

// Installs the protocol on the console input handle and on the output handle, which the setup
// driver makes the system's input handle. For OS loaders, that one gets text input as well.
EFI_STATUS StartKeyboard();

}  // namespace board

#pragma once

#include "platform/uefi/types.h"

namespace board {

// A component that draws into setup's floating window, as an on-screen keyboard would: a row of
// blank keys. It lights and logs the one that is pressed.
EFI_STATUS StartScreenKeypad();

}  // namespace board

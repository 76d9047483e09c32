#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the protocols that describe the board's imaginary processor, memory and slots, and
// fills in the same facts on its forms.
EFI_STATUS StartInventory();

}  // namespace board

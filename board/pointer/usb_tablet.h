#pragma once

#include "platform/uefi/types.h"

namespace board {

// Feeds the pointer from QEMU's USB tablet, for which the host has no driver. A machine without
// one is no fault: its pointer just never moves.
EFI_STATUS StartUsbTablet();

}  // namespace board

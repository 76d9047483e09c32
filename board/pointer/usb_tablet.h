#pragma once

#include "platform/uefi/types.h"

namespace board {

// Feeds the pointer from QEMU's USB tablets, for which the host has no driver: those that are
// there at start, and those plugged in later. One that is pulled, or whose transfers fail, is let
// go at the pointer's next refresh, or sooner when an arrival needs its place, and the others go
// on. A few are read at once; one beyond them is read once another is let go. A machine without
// one is no fault: its pointer just never moves.
EFI_STATUS StartUsbTablet();

}  // namespace board

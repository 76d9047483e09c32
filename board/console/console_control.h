#pragma once

#include "platform/uefi/types.h"

namespace board {

// The host draws text and graphics on one screen, so the mode only says which is meant to show.
EFI_STATUS StartConsoleControl();

}  // namespace board

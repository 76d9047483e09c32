#pragma once

#include "platform/uefi/types.h"

namespace board {

// A stand-in for a legacy BIOS. It lists the attached drives as BBS devices, with a boot option
// for each kind. It cannot start them: a launch logs "legacy boot:" and the devices in the order
// of their priorities, and fails.
EFI_STATUS StartLegacyBios();

}  // namespace board

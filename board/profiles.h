#pragma once

#include "platform/uefi/types.h"

namespace board {

// Serves "Zelt User Profile" on the Tool tab, and defines what a *.CMO file holds.
EFI_STATUS StartUserProfiles();

}  // namespace board

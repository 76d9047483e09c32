// The starts that lead to Brisk Flash. On a real board the earlier boot phases decide on them.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// When a drive has \UPDATE.CAP, takes the file away and hands it over in a capsule block.
EFI_STATUS StartInFlashUpdateMode();

EFI_STATUS StartInRecoveryMode();

}  // namespace board

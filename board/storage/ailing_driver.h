#pragma once

#include "platform/uefi/types.h"

namespace board {

// A driver with one controller, which needs a repair at every power-on and is healthy after it.
EFI_STATUS StartAilingDriver();

}  // namespace board

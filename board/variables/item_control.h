#pragma once

#include "platform/uefi/types.h"

namespace board {

// Gives `SIBoardItemControl` its factory value unless it is there: branded, with internet update.
EFI_STATUS CreateBoardItemControl();

}  // namespace board

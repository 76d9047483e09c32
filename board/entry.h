#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// Starts every part of the board, publishes the firmware volume and has the dispatcher start the
// setup driver from it. EFI_NOT_STARTED when the driver did not come up.
EFI_STATUS StartBoard(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

// The board's entry point: StartBoard, then the driver's POST flow. It always succeeds, as the
// firmware would unload a board that failed while its protocols are still in use.
EFI_STATUS BoardEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

}  // namespace board

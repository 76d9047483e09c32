#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// Starts every part of the board, publishes the firmware volume and has the dispatcher start the
// setup driver from it. EFI_NOT_STARTED when the driver did not come up.
EFI_STATUS StartBoard(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

// The board's entry point. It offers a binding for the board's own card, and when the host
// connects that card, once every option ROM is loaded, runs StartBoard and then the driver's POST
// flow. Without a card of its own it does so at once. It always succeeds, as the firmware would
// unload a board that failed while its protocols are still in use.
EFI_STATUS BoardEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

}  // namespace board

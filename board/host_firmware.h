// What the board has the firmware beneath it do.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// A machine may wait in POST or in setup for as long as its user likes.
EFI_STATUS StopWatchdog();

EFI_STATUS ConnectAllControllers();

// The host's boot manager has shown a logo of its own by the time the board takes control, and
// would report it at boot beside the one of POST, which is the one on the screen.
EFI_STATUS WithdrawHostBootGraphics();

// Makes the files of the setup volume readable.
EFI_STATUS PublishSetupVolume();

// EFI_NOT_STARTED when the driver's protocols are not there afterwards.
EFI_STATUS DispatchSetupDriver();

}  // namespace board

// What the board has the firmware beneath it do.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// A machine may wait in POST or in setup for as long as its user likes.
EFI_STATUS StopWatchdog();

EFI_STATUS ConnectAllControllers();

// Makes the files of the setup volume readable.
EFI_STATUS PublishSetupVolume();

// EFI_NOT_STARTED when the driver's protocols are not there afterwards.
EFI_STATUS DispatchSetupDriver();

}  // namespace board

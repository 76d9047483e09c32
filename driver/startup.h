#pragma once

#include "platform/uefi/types.h"

// Loads the setup data, builds the variable cache, installs the driver's protocols and starts to
// wait for the consoles. On failure it takes back all that it did.
// Its counterpart for a setup run, StopSetupDriver, is declared in post/ports.h.
EFI_STATUS StartSetupDriver(EFI_HANDLE image);

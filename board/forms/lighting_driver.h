#pragma once

#include "platform/uefi/types.h"

namespace board {

// The lighting controller's driver: forms that setup first meets at run time (lighting.py), values
// behind Config Access, callbacks, and a self-test that changes the forms.
EFI_STATUS StartLightingDriver();

}  // namespace board

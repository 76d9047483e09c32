#pragma once

#include "platform/uefi/types.h"

namespace board {

// Publishes the product's languages. A host that refuses this has a boot manager of its own, which
// write-protects some global variables and resets others at each boot. The board then keeps those
// itself, in front of the host's variable services, until boot services end.
EFI_STATUS StartKeptVariables();

}  // namespace board

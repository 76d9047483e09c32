// Carries the host firmware's IP traffic over a PPPoE session while PPPOE_DATA is active. It sits
// in the network card's own protocol, so the IP stack goes on seeing plain Ethernet.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Leaves the cards alone until a session has been published.
EFI_STATUS StartPppoeCarrier();

}  // namespace board

#pragma once

#include "platform/uefi/types.h"

namespace board {

// The drivers that setup's board hooks talk to. They only log what they are told, except for the
// hash service. With the option "reset-request" the first POST of a new board resets once.
EFI_STATUS StartHookPartners();

}  // namespace board

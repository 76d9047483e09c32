#pragma once

#include "platform/uefi/types.h"

namespace board {

// Tells the Secure Boot form what the host firmware holds, before setup reads it: each key's state
// in `SecureVarPresent`, and in `SecureBootSetup` whether the host enforces Secure Boot. The board
// can neither enrol nor clear the host's keys, nor turn enforcement on or off, so the form shows
// both and changes neither. A value that is already right is not written again.
EFI_STATUS PublishSecureBootState();

}  // namespace board

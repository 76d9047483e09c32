// The user's own set of defaults, kept in one variable.
#pragma once

#include "platform/uefi/types.h"

// Stores the values being edited as the user defaults.
EFI_STATUS SaveUserDefaults();

// Brings them back into the edit cache, for a later save to store, as far as they fit the machine
// of now; it says so when some do not. EFI_NOT_FOUND when none were kept. When memory runs out, or
// the kept language cannot be stored, nothing is restored and nothing changes.
EFI_STATUS RestoreUserDefaults();

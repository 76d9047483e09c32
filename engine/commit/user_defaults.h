// The user's own set of defaults, kept in one variable.
#pragma once

#include "platform/uefi/types.h"

// Stores the values being edited as the user defaults.
EFI_STATUS SaveUserDefaults();

// Brings them back into the edit cache, for a later save to store.
void RestoreUserDefaults();

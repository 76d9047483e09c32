// Turning the edited boot and driver orders back into what is stored, and deleting options.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

// Each returns the first error that left a changed value unstored.
EFI_STATUS SaveBootOptions();
EFI_STATUS SaveDriverOptions();

// Takes the option out of the edited order and says so. The next save deletes its variable.
EFI_STATUS DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);

// Brings back the options whose deletion was never saved.
void UndoOptionDeletions();

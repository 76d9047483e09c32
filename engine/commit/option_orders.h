// Turning the edited boot and driver orders back into what is stored, and deleting options.
#pragma once

#include <cstdint>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Each returns the first error that left a changed value unstored. The boot and driver options
// are saved as the user's changes to the edited order, applied onto what the variables hold now,
// and not at all when the user changed nothing; their counts are stored with them.
EFI_STATUS SaveBootOptions();
EFI_STATUS SaveDriverOptions();

// Takes the option out of the edited order and says so. The next save deletes its variable.
EFI_STATUS DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);

// Brings back the options whose deletion was never saved.
void UndoOptionDeletions();

// The edited boot or driver order, as it is now, is what setup read from the store.
void RememberReadOrder(uint32_t index);

// The edit cache was just loaded with the orders as they are stored. Lays each onto the options
// that setup lists, which take the state that their variables hold now, and remembers it as read.
void TakeLoadedOrders();
// The same for the boot or the driver order alone, when only that one was stored.
void TakeLoadedOrder(uint32_t index);

// Replaces the edited boot or driver order by the one that a default order gives: the options that
// it names, in its order, then every other option as the edited order has it. Numbers of no option
// are left out. The markers of an edited order that was kept disable the options that it leaves
// out.
void ApplyDefaultOrder(uint32_t index, ByteView defaults);

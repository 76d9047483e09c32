// Turning the edited boot and driver orders back into what is stored, and deleting options.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// The options that the edited boot or driver order disables, in list order.
std::vector<uint16_t> ListDisabledOptions(uint32_t index);

// The edited boot or driver order that a default order gives: the options that it names, in its
// order, then every other option as the edited order has it now, enabled or disabled. The options
// in `disabled` are disabled, wherever they stand. Numbers of no option are left out. Nothing when
// `index` is no order, or memory ran out.
std::optional<Buffer> MakeDefaultOrder(uint32_t index, ByteView defaults,
                                       std::span<const uint16_t> disabled = {});
// Replaces the edited order by that one; it stays as it is when memory ran out.
void ApplyDefaultOrder(uint32_t index, ByteView defaults);

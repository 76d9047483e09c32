#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Applies the choice of `value` for one slot of an edited order, keeping the enabled entries in
// front of the markers. Choosing the marker disables the slot's entry; choosing an entry for a
// marker's slot makes it the last enabled one; anything else swaps the two entries.
void UpdateOrderSlot(std::span<uint16_t> order, size_t slot, uint16_t value, uint16_t marker);

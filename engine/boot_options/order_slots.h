#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

// Applies the choice of `value` for one slot of an edited order, keeping the enabled entries in
// front of the markers. Choosing the marker disables the slot's entry; choosing an entry for a
// marker's slot makes it the last enabled one; anything else swaps the two entries.
void UpdateOrderSlot(std::span<uint16_t> order, size_t slot, uint16_t value, uint16_t marker);

// The value to choose for a slot so as to move its entry one place up or down: the slot's own when
// it cannot move. Nothing when there is no such slot.
std::optional<uint16_t> GetOrderNeighbour(std::span<const uint16_t> order, size_t slot, bool up,
                                          uint16_t marker);

// Brings the entries that are not `marked` to the front, in their order.
template <typename Predicate>
void MoveMarkedEntriesBack(std::span<uint16_t> order, Predicate marked) {
  auto front = order.begin();
  for (uint16_t& entry : order) {
    if (!marked(entry)) std::swap(*front++, entry);
  }
}

#include "engine/boot_options/order_slots.h"

#include <algorithm>

void UpdateOrderSlot(std::span<uint16_t> order, size_t slot, uint16_t value, uint16_t marker) {
  if (slot >= order.size() || order[slot] == value) return;
  const auto chosen = order.begin() + slot;

  if (value == marker) {
    std::shift_left(chosen, order.end(), 1);
    order.back() = marker;
    return;
  }

  const auto holder = std::ranges::find(order, value);
  if (*chosen != marker) {
    if (holder != order.end()) *holder = *chosen;
    *chosen = value;
  } else if (holder != order.end()) {
    std::rotate(holder, holder + 1, std::find(holder, order.end(), marker));
  } else {
    *std::ranges::find(order, marker) = value;
  }
}

std::optional<uint16_t> GetOrderNeighbour(std::span<const uint16_t> order, size_t slot, bool up,
                                          uint16_t marker) {
  if (slot >= order.size()) return std::nullopt;
  const size_t neighbour = up ? slot - 1 : slot + 1;  // above the first slot is outside, too
  const bool moves =
      order[slot] != marker && neighbour < order.size() && order[neighbour] != marker;
  return order[moves ? neighbour : slot];
}

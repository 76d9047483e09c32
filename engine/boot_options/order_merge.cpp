#include "engine/boot_options/order_merge.h"

#include <algorithm>

#include "engine/boot_options/option_variables.h"
#include "platform/uefi/variables.h"

namespace {

bool Names(std::span<const uint16_t> order, uint16_t number) {
  return std::ranges::count(order, number) != 0;
}

}  // namespace

std::vector<uint16_t> PlaceMovedOptions(std::span<const uint16_t> order,
                                        std::span<const uint16_t> moved) {
  std::vector<uint16_t> placed;
  auto next = moved.begin();
  size_t afterMoved = SIZE_MAX;
  for (auto place = order.begin(); place != order.end(); ++place) {
    const bool first = std::find(order.begin(), place, *place) == place;
    if (!first || !Names(moved, *place)) {
      placed.push_back(*place);
      continue;
    }
    // Every such place takes one option that the order names, and the lost ones before it.
    for (bool took = false; !took && next != moved.end(); ++next) {
      took = Names(order, *next);
      placed.push_back(*next);
    }
    afterMoved = placed.size();
  }
  placed.insert(placed.begin() + static_cast<ptrdiff_t>(std::min(afterMoved, placed.size())), next,
                moved.end());
  return placed;
}

bool IsOptionStored(std::u16string_view prefix, uint16_t number) {
  const OPTION_VARIABLE variable = NameOptionVariable(prefix, number);
  size_t size = 0;
  return gRT->GetVariable(variable.name.c_str(), &EFI_GLOBAL_VARIABLE, nullptr, &size, nullptr) !=
         EFI_NOT_FOUND;
}

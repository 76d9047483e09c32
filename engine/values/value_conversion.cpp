#include "engine/values/value_conversion.h"

#include <algorithm>

#include "engine/base/language_table.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/order_slots.h"

namespace {

Buffer GetLanguageCode(size_t index) {
  if (index >= gLanguageTable.size()) return {};
  const std::string& code = gLanguageTable[index].code;
  return Buffer::Copy(BytesOfRange(std::span(code.c_str(), code.size() + 1)));
}

// The edited order has one slot per option.
Buffer ChooseForSlot(uint32_t index, size_t offset, uint16_t value, size_t slots, uint16_t marker) {
  const size_t slot = offset / sizeof(uint16_t);
  if (slot >= slots) return {};
  std::vector<uint16_t> order = ParseOptionOrder(gVariableCache.View(index));
  order.resize(slots, marker);
  UpdateOrderSlot(order, slot, value, marker);
  return Buffer::Copy(BytesOfRange(order));
}

void MarkDisabledSlots(Buffer* order, BOOT_OPTION* (*findOption)(uint16_t), uint16_t marker) {
  if (!order) return;
  for (uint16_t& number : order->As<uint16_t>()) {
    const BOOT_OPTION* option = findOption(number);
    if (option && option->IsMarkedDisabled()) number = marker;
  }
}

void MarkDisabledDevices(Buffer* order) {
  if (!order) return;
  size_t offset = 0;
  while (std::optional<LEGACY_GROUP> group = ParseLegacyGroup(order->View(), offset)) {
    std::ranges::replace_if(group->entries, IsDisabledLegacyEntry, gBootDisabledMarker);
    StoreLegacyGroupEntries(order->Span(), *group);
    offset += group->size;
  }
}

}  // namespace

Buffer ConvertToStoredValue(uint32_t index, size_t offset, uint16_t value) {
  switch (index) {
    case kLanguageVariable: return GetLanguageCode(value);
    case kBootOrderVariable:
      return ChooseForSlot(index, offset, value, gBootOptions.size(), gBootDisabledMarker);
    case kDriverOrderVariable:
      return ChooseForSlot(index, offset, value, gDriverOptions.size(), gDriverDisabledMarker);
    case kLegacyDevOrderVariable: return UpdateBbsGroupOrder(value, offset);
    default: return {};
  }
}

uint16_t LanguageCodeToIndex(ByteView storedCode) {
  const std::string code(storedCode.begin(), std::ranges::find(storedCode, 0));
  const auto found = std::ranges::find(gLanguageTable, code, &LANGUAGE_ENTRY::code);
  return found != gLanguageTable.end() ? static_cast<uint16_t>(found - gLanguageTable.begin()) : 0;
}

void MarkDisabledOptions(VARIABLE_CACHE& cache) {
  MarkDisabledSlots(cache.Entry(kBootOrderVariable), BootOptionByNumber, gBootDisabledMarker);
  MarkDisabledSlots(cache.Entry(kDriverOrderVariable), DriverOptionByNumber, gDriverDisabledMarker);
  MarkDisabledDevices(cache.Entry(kLegacyDevOrderVariable));
}

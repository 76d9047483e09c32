#include "engine/boot_options/boot_entries.h"

#include <algorithm>
#include <vector>

#include "engine/boot_options/bbs_groups.h"
#include "platform/protocols/boot_variables.h"
#include "platform/uefi/variables.h"

namespace {

size_t CountEntries(const BOOT_OPTION& option) {
  return option.IsBbs() ? option.bbsDevices.size() : 1;
}

// With `inOrder`, the enabled options as setup has ordered them come before the others.
std::vector<BOOT_OPTION*> ListOptions(bool inOrder) {
  std::vector<BOOT_OPTION*> options;
  if (inOrder) {
    const std::vector<uint16_t> order = ReadCachedBootOrder();
    if (order.empty()) return {};
    for (uint16_t number : order) {
      if (number == gBootDisabledMarker) break;
      if (BOOT_OPTION* option = BootOptionByNumber(number)) options.push_back(option);
    }
  }
  for (BOOT_OPTION& option : gBootOptions) {
    if (std::ranges::count(options, &option) == 0) options.push_back(&option);
  }
  return options;
}

bool IsAmongFirst(std::span<const uint16_t> order, size_t count, uint16_t value) {
  return std::ranges::count(order.first(std::min(count, order.size())), value) != 0;
}

}  // namespace

uint16_t GetBootEntryCount() {
  size_t count = 0;
  for (const BOOT_OPTION& option : gBootOptions) count += CountEntries(option);
  return static_cast<uint16_t>(count);
}

void PublishBootEntryCount() {
  WriteVariable(u"BootNowCount", kBootNowCountVariableGuid, kVolatileVariable,
                BytesOf(GetBootEntryCount()));
}

std::optional<BOOT_ENTRY> FindBootEntry(size_t index, bool inOrder) {
  for (BOOT_OPTION* option : ListOptions(inOrder)) {
    if (index < CountEntries(*option)) {
      return BOOT_ENTRY{option, option->IsBbs() ? &option->bbsDevices[index] : nullptr};
    }
    index -= CountEntries(*option);
  }
  return std::nullopt;
}

std::u16string GetBootEntryName(size_t index, bool inOrder) {
  const auto entry = FindBootEntry(index, inOrder);
  if (!entry || !entry->option->IsShown()) return {};
  return entry->device ? entry->device->name : entry->option->description;
}

bool IsBootEntryDisabled(size_t index, bool inOrder, bool checkOrder) {
  if (inOrder && ReadCachedBootOrder().empty()) return true;
  const auto entry = FindBootEntry(index, inOrder);
  if (!entry) return false;
  return entry->device ? IsBbsDeviceDisabled(*entry->option, *entry->device, checkOrder)
                       : IsBootOptionDisabled(*entry->option, checkOrder);
}

bool IsBootOptionDisabled(const BOOT_OPTION& option, bool checkOrder) {
  if (!checkOrder) return !option.IsActive();
  return !IsAmongFirst(ReadCachedBootOrder(), gBootOptions.size(), option.number);
}

bool IsBbsDeviceDisabled(const BOOT_OPTION& option, const BBS_DEVICE& device, bool checkOrder) {
  if (IsBootOptionDisabled(option, checkOrder)) return true;
  const auto group = ReadCachedBbsGroup(option);
  if (!group) return true;
  if (checkOrder) return !IsAmongFirst(group->entries, option.bbsDevices.size(), device.index);

  const size_t slot = std::ranges::find(option.bbsDevices, device.index, &BBS_DEVICE::index) -
                      option.bbsDevices.begin();
  return slot >= group->entries.size() || IsDisabledLegacyEntry(group->entries[slot]);
}

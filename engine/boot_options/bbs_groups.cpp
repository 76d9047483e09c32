#include "engine/boot_options/bbs_groups.h"

#include <algorithm>
#include <vector>

#include "engine/base/hii_strings.h"
#include "engine/boot_options/bbs_device_name.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/boot_options/order_slots.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/boot_variables.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"

namespace {

// A BBS option with the group that it is about to be given.
struct GROUP_ASSIGNMENT {
  BOOT_OPTION* option;
  LEGACY_GROUP group;
};

uint16_t DeviceIndex(uint16_t entry) { return entry & kLegacyDeviceIndexMask; }

// An option that has a second device path belongs to the group that starts with that device.
bool BbsOptionMatchesGroup(const BOOT_OPTION& option, const LEGACY_GROUP& group,
                           const BBS_INFO& bbs) {
  if (group.entries.empty() || group.type != option.BbsDeviceType()) return false;
  const ByteView rest = option.Path().subspan(MeasureDevicePath(option.Path()));
  const ByteView device = bbs.DevicePath(DeviceIndex(group.entries.front()));
  if (rest.empty() || device.empty()) return true;
  return SameBytes(rest.first(MeasureDevicePath(rest)), device) || device[0] == group.type;
}

// A device that cannot be told by its path stays as the order has it.
bool IsLegacyDeviceListedDisabled(ByteView device) {
  if (device.empty()) return true;
  const Buffer disabled = ReadVariable(u"DisabledDevs", kBootManagerVariableGuid);
  ByteView list = disabled.View();
  while (const size_t size = MeasureDevicePath(list)) {
    if (SameBytes(list.first(size), device)) return true;
    list = list.subspan(size);
  }
  return false;
}

// Table indices change with the hardware, so a mark holds only for a device that setup disabled.
void SettleDisabledDevices(LEGACY_GROUP& group, const BBS_INFO& bbs) {
  for (uint16_t& entry : group.entries) {
    const uint16_t index = DeviceIndex(entry);
    const bool disabled = IsDisabledLegacyEntry(entry) && group.type != BBS_EMBED_NETWORK &&
                          IsLegacyDeviceListedDisabled(bbs.DevicePath(index));
    entry = disabled ? kLegacyDeviceDisabled | index : index;
  }
  MoveMarkedEntriesBack(group.entries, IsDisabledLegacyEntry);
}

// Moves the first unclaimed group that `matches` to the option. False when there is none.
template <typename Matches>
bool ClaimGroup(std::vector<LEGACY_GROUP>& unclaimed, BOOT_OPTION& option, Matches matches,
                std::vector<GROUP_ASSIGNMENT>& assignments) {
  const auto group = std::ranges::find_if(unclaimed, matches);
  if (group == unclaimed.end()) return false;
  assignments.push_back({&option, std::move(*group)});
  unclaimed.erase(group);
  return true;
}

// Lays the groups out one behind the other, and tells each option where its group lies.
std::vector<uint8_t> LayOutGroups(const std::vector<GROUP_ASSIGNMENT>& assignments) {
  std::vector<uint8_t> order;
  for (const auto& [option, group] : assignments) {
    option->groupOffset = order.size();
    AppendLegacyGroup(order, group);
  }
  return order;
}

void NameDevices(BOOT_OPTION& option, const LEGACY_GROUP& group, const BBS_INFO& bbs) {
  option.bbsDevices.clear();
  for (uint16_t entry : group.entries) {
    option.bbsDevices.push_back({DeviceIndex(entry), NameBbsDevice(bbs, DeviceIndex(entry))});
  }
}

void PublishGroupCount(size_t count) {
  WriteVariable(u"LegacyDev", kLegacyDevOrderVariableGuid, kVolatileVariable,
                BytesOf(static_cast<uint16_t>(count)));
  WriteVariable(u"LegacyGroup", kLegacyDevOrderVariableGuid, kVolatileVariable,
                BytesOf(uint16_t{0}));
}

// The slot of `gCurrentBbsGroup` at a byte offset of the edited order.
struct GROUP_SLOT {
  LEGACY_GROUP group;
  size_t slot;
};

std::optional<GROUP_SLOT> FindCurrentGroupSlot(size_t offset) {
  if (!gCurrentBbsGroup) return std::nullopt;
  auto group = ReadCachedBbsGroup(*gCurrentBbsGroup);
  if (!group || offset < group->offset + kLegacyGroupHeaderSize) return std::nullopt;
  const size_t slot = (offset - group->offset - kLegacyGroupHeaderSize) / sizeof(uint16_t);
  if (slot >= group->entries.size()) return std::nullopt;
  return GROUP_SLOT{std::move(*group), slot};
}

}  // namespace

EFI_STATUS BuildLegacyDeviceGroups() {
  const std::optional<BBS_INFO> bbs = GetBbsInfo();
  uint32_t attributes = 0;
  const Buffer stored = ReadStoredLegacyDevOrder(&attributes);
  const std::vector<uint16_t> storedBootOrder = ReadStoredBootOrder();
  if (!bbs || !stored || storedBootOrder.empty()) {
    PublishGroupCount(0);
    return EFI_NOT_FOUND;
  }

  LEGACY_DEV_ORDER unclaimed = ParseLegacyDevOrder(stored.View());
  for (LEGACY_GROUP& group : unclaimed.groups) {
    std::erase_if(group.entries, [&](uint16_t e) { return DeviceIndex(e) >= bbs->devices.size(); });
  }

  std::vector<uint16_t> bootOrder;
  std::vector<GROUP_ASSIGNMENT> assignments;
  for (uint16_t number : storedBootOrder) {
    BOOT_OPTION* option = BootOptionByNumber(number);
    if (!option) continue;
    const auto matches = [&](const LEGACY_GROUP& g) {
      return BbsOptionMatchesGroup(*option, g, *bbs);
    };
    if (option->IsBbs() && !ClaimGroup(unclaimed.groups, *option, matches, assignments)) {
      if (unclaimed.malformed) return EFI_VOLUME_CORRUPTED;
      continue;
    }
    bootOrder.push_back(number);
  }

  for (auto& [option, group] : assignments) {
    SettleDisabledDevices(group, *bbs);
    NameDevices(*option, group, *bbs);
  }
  WriteVariable(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, attributes,
                LayOutGroups(assignments));
  WriteVariable(u"BootOrder", EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, BytesOfRange(bootOrder));
  PublishGroupCount(assignments.size());
  return EFI_SUCCESS;
}

std::vector<LEGACY_DEVICE> ReadCachedBbsDevices(const BOOT_OPTION& option,
                                                const LEGACY_GROUP& group) {
  std::vector<uint16_t> known;
  for (const BBS_DEVICE& device : option.bbsDevices) known.push_back(device.index);
  return ReadLegacyDevices(group, gBootDisabledMarker, known);
}

LEGACY_GROUP* FindGroupOfDevices(std::span<LEGACY_GROUP> groups, const BOOT_OPTION& option,
                                 uint32_t type, std::span<const LEGACY_GROUP* const> taken) {
  const auto holdsDevice = [&](const LEGACY_GROUP& group) {
    if (group.type != type || std::ranges::count(taken, &group) != 0) return false;
    return std::ranges::any_of(ReadLegacyDevices(group), [&](const LEGACY_DEVICE& device) {
      return std::ranges::count(option.bbsDevices, device.index, &BBS_DEVICE::index) != 0;
    });
  };
  const auto found = std::ranges::find_if(groups, holdsDevice);
  return found != groups.end() ? &*found : nullptr;
}

Buffer ApplyLegacyGroupDefaults(ByteView defaults) {
  Buffer order = GetVariableCacheCopy(kLegacyDevOrderVariable);
  if (!order) return {};
  LEGACY_DEV_ORDER defaultGroups = ParseLegacyDevOrder(defaults);
  std::vector<const LEGACY_GROUP*> taken;
  for (const BOOT_OPTION& option : gBootOptions) {
    std::optional<LEGACY_GROUP> group = ReadCachedBbsGroup(option);
    if (!group) continue;
    const LEGACY_GROUP* pattern =
        FindGroupOfDevices(defaultGroups.groups, option, group->type, taken);
    if (!pattern) continue;
    taken.push_back(pattern);
    const std::vector<LEGACY_DEVICE> devices =
        ArrangeLegacyDevices(ReadCachedBbsDevices(option, *group), ReadLegacyDevices(*pattern));
    if (devices.size() != group->entries.size()) continue;
    group->entries = MakeLegacyEntries(devices, gBootDisabledMarker);
    StoreLegacyGroupEntries(order.Span(), *group);
  }
  return order;
}

Buffer ReadStoredLegacyDevOrder(uint32_t* attributes) {
  return ReadVariable(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, attributes);
}

std::optional<LEGACY_GROUP> ReadCachedBbsGroup(const BOOT_OPTION& option) {
  if (option.bbsDevices.empty()) return std::nullopt;
  auto group =
      ParseLegacyGroup(GetVariableOrCache(kLegacyDevOrderVariable).View(), option.groupOffset);
  if (group && group->entries.empty()) return std::nullopt;
  return group;
}

std::u16string GetBbsGroupName(const BOOT_OPTION& option) {
  if (option.bbsDevices.empty()) return option.description;
  const auto group = ReadCachedBbsGroup(option);
  if (!group) return {};
  const uint16_t first = group->entries.front();
  if (IsDisabledLegacyEntry(first)) return GetString(StringId::DisabledInBbsOrder);
  const auto device = std::ranges::find(option.bbsDevices, first, &BBS_DEVICE::index);
  return device != option.bbsDevices.end() ? device->name : option.description;
}

void SelectBbsGroup(size_t n) {
  const auto found = std::ranges::find_if(gBootOptions, [&n](const BOOT_OPTION& option) {
    return option.IsBbs() && option.IsShown() && n-- == 0;
  });
  gCurrentBbsGroup = found != gBootOptions.end() ? &*found : nullptr;
}

void PublishBbsDeviceCount() {
  if (!gCurrentBbsGroup) return;
  const auto count = static_cast<uint16_t>(gCurrentBbsGroup->bbsDevices.size());
  SetVariableValue(kBbsDeviceCountVariable, 0, sizeof(count), &count);
}

Buffer UpdateBbsGroupOrder(uint16_t value, size_t offset) {
  auto found = FindCurrentGroupSlot(offset);
  Buffer order = GetVariableOrCache(kLegacyDevOrderVariable);
  if (!found || !order) return {};
  UpdateOrderSlot(found->group.entries, found->slot, value, gBootDisabledMarker);
  StoreLegacyGroupEntries(order.Span(), found->group);
  return order;
}

std::optional<uint16_t> GetBbsGroupNeighbour(size_t offset, bool up) {
  const auto found = FindCurrentGroupSlot(offset);
  if (!found) return std::nullopt;
  return GetOrderNeighbour(found->group.entries, found->slot, up, gBootDisabledMarker);
}

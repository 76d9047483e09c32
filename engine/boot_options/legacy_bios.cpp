#include "engine/boot_options/legacy_bios.h"

#include <algorithm>

#include "engine/boot_options/bbs_groups.h"
#include "platform/uefi/services.h"

namespace {

EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios = nullptr;

void ClearRanks(const BBS_INFO& bbs) {
  for (BBS_TABLE& device : bbs.devices) {
    const uint16_t priority = device.BootPriority;
    if (priority != BBS_DO_NOT_BOOT_FROM && priority != BBS_LOWEST_PRIORITY &&
        priority != BBS_IGNORE_ENTRY) {
      device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
    }
  }
}

// Goes through the groups of the options in `order`: bars each disabled device, and gives the
// enabled ones whose priority `mayRank` accepts the ranks from `rank` on.
EFI_STATUS RankDevices(const BBS_INFO& bbs, std::span<const uint16_t> order, uint16_t rank,
                       bool (*mayRank)(uint16_t priority)) {
  const Buffer stored = ReadStoredLegacyDevOrder();
  for (uint16_t number : order) {
    const BOOT_OPTION* option = BootOptionByNumber(number);
    if (!option || option->bbsDevices.empty()) continue;
    const auto group = ParseLegacyGroup(stored.View(), option->groupOffset);
    if (!group) return EFI_VOLUME_CORRUPTED;

    for (const BBS_DEVICE& device : option->bbsDevices) {
      if (device.index < bbs.devices.size() && !std::ranges::count(group->entries, device.index)) {
        bbs.devices[device.index].BootPriority = BBS_DO_NOT_BOOT_FROM;
      }
    }
    for (uint16_t entry : group->entries) {
      if (IsDisabledLegacyEntry(entry) || entry >= bbs.devices.size()) continue;
      if (mayRank(bbs.devices[entry].BootPriority)) bbs.devices[entry].BootPriority = rank++;
    }
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios() {
  if (!gLegacyBios) gLegacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  return gLegacyBios;
}

EFI_HANDLE BBS_INFO::DeviceHandle(size_t index) const {
  if (index >= devices.size()) return nullptr;
  return devices[index].DeviceHandle;
}

ByteView BBS_INFO::DevicePath(size_t index) const {
  EFI_HANDLE handle = DeviceHandle(index);
  return handle ? DevicePathOfHandle(handle) : ByteView{};
}

std::optional<BBS_INFO> GetBbsInfo() {
  EFI_LEGACY_BIOS_PROTOCOL* bios = LocateLegacyBios();
  uint16_t channelCount = 0;
  uint16_t deviceCount = 0;
  HDD_INFO* channels = nullptr;
  BBS_TABLE* devices = nullptr;
  if (!bios || IsError(bios->GetBbsInfo(bios, &channelCount, &channels, &deviceCount, &devices))) {
    return std::nullopt;
  }
  return BBS_INFO{{channels, channelCount}, {devices, deviceCount}};
}

EFI_STATUS PrepareBbsPriorities(const BOOT_OPTION& option, std::span<const uint16_t> order) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return EFI_NOT_FOUND;
  ClearRanks(*bbs);
  if (order.empty()) order = {&option.number, 1};
  return RankDevices(*bbs, order, 0, [](uint16_t priority) {
    return priority != 0 && priority != BBS_DO_NOT_BOOT_FROM;
  });
}

EFI_STATUS PrioritizeBbsDevice(const BBS_DEVICE& device) {
  const auto bbs = GetBbsInfo();
  if (!bbs || device.index >= bbs->devices.size()) return EFI_NOT_FOUND;
  ClearRanks(*bbs);
  bbs->devices[device.index].BootPriority = 0;
  return RankDevices(*bbs, ReadStoredBootOrder(), 1,
                     [](uint16_t priority) { return priority == BBS_UNPRIORITIZED_ENTRY; });
}

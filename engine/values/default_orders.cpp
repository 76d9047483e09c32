#include "engine/values/default_orders.h"

#include <algorithm>

#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/boot_options/legacy_dev_order.h"
#include "platform/protocols/boot_variables.h"
#include "platform/uefi/variables.h"

namespace {

constexpr EFI_GUID kDefaultDriverOrderGuid = "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid;

bool IsUsbDevicePath(EFI_HANDLE device) {
  for (const DEVICE_PATH_NODE& node : SplitDevicePath(DevicePathOfHandle(device))) {
    if (node.Type() == END_DEVICE_PATH_TYPE) break;
    const PathNode kind = node.Kind();
    if (kind == PathNode::Usb || kind == PathNode::UsbClass || kind == PathNode::UsbWwid)
      return true;
  }
  return false;
}

// USB drives form a group of hard disks of their own.
bool IsUsbDiskGroup(const LEGACY_GROUP& group, const BBS_INFO& bbs) {
  if (group.type != BBS_HARDDISK || group.entries.empty()) return false;
  EFI_HANDLE device = bbs.DeviceHandle(group.entries.front() & kLegacyDeviceIndexMask);
  return device && IsUsbDevicePath(device);
}

}  // namespace

Buffer AlignDefaultLegacyDevOrder(ByteView defaultOrder) {
  const std::optional<BBS_INFO> bbs = defaultOrder.empty() ? std::nullopt : GetBbsInfo();
  if (!bbs) return {};
  const Buffer stored = ReadStoredLegacyDevOrder();
  const LEGACY_DEV_ORDER current = ParseLegacyDevOrder(stored.View());
  LEGACY_DEV_ORDER defaults = ParseLegacyDevOrder(defaultOrder);
  if (stored.size() != defaultOrder.size() || current.malformed || defaults.malformed) return {};

  std::vector<uint8_t> aligned;
  for (const LEGACY_GROUP& group : current.groups) {
    const auto match = std::ranges::find_if(defaults.groups, [&](const LEGACY_GROUP& candidate) {
      return candidate.type == group.type &&
             IsUsbDiskGroup(candidate, *bbs) == IsUsbDiskGroup(group, *bbs);
    });
    if (match == defaults.groups.end()) return {};
    AppendLegacyGroup(aligned, *match);
    defaults.groups.erase(match);
  }
  return Buffer::Copy(aligned);
}

void LoadDefaultOrders(VARIABLE_CACHE& cache) {
  const auto replace = [&](uint32_t index, Buffer order) {
    if (VARIABLE_CACHE_ENTRY* entry = cache.Entry(index)) *entry = std::move(order);
  };
  replace(kBootOrderVariable, ReadVariable(u"DefaultBootOrder", kDefaultBootOrderGuid));
  replace(kDriverOrderVariable, ReadVariable(u"DefaultDriverOrder", kDefaultDriverOrderGuid));
  const Buffer legacy = ReadVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  replace(kLegacyDevOrderVariable, AlignDefaultLegacyDevOrder(legacy.View()));
}

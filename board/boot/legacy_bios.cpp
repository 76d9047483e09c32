#include "board/boot/legacy_bios.h"

#include <algorithm>
#include <vector>

#include "board/boot/drive_boot_options.h"
#include "board/boot/drive_model.h"
#include "board/debug_log.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/boot_variables.h"
#include "platform/runtime/ascii_print.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/legacy_bios.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

constexpr uint32_t kOpticalBlockSize = 2048;

// The devices' names lie in one page of real-mode memory.
constexpr EFI_PHYSICAL_ADDRESS kTopOfRealMode = 0xFFFFF;
constexpr size_t kNameSize = 64;
constexpr size_t kMaxDevices = 4096 / kNameSize;

struct DEVICE_KIND {
  uint16_t type;
  std::string_view name;
};
constexpr DEVICE_KIND kKinds[] = {
    {BBS_HARDDISK, "Hard Drive"}, {BBS_CDROM, "CD/DVD Drive"}, {BBS_USB, "USB"}};

std::vector<BBS_TABLE> gDevices;

uint16_t GetDeviceType(ByteView path, const EFI_BLOCK_IO_MEDIA& media) {
  if (media.BlockSize == kOpticalBlockSize) return BBS_CDROM;
  const auto isUsb = [](const DEVICE_PATH_NODE& node) { return node.Kind() == PathNode::Usb; };
  return std::ranges::any_of(SplitDevicePath(path), isUsb) ? BBS_USB : BBS_HARDDISK;
}

void ListDevices() {
  gDevices.emplace_back().BootPriority = BBS_IGNORE_ENTRY;  // the floppy drive's place
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const EFI_BLOCK_IO_MEDIA& media = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media;
    if (media.LogicalPartition || gDevices.size() == kMaxDevices) continue;
    BBS_TABLE& device = gDevices.emplace_back();
    device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
    device.DeviceType = GetDeviceType(DevicePathOfHandle(handle), media);
    device.DeviceHandle = handle;
  }
}

// Without memory down there the devices stay unnamed, and the driver describes them itself.
void NameDevices() {
  EFI_PHYSICAL_ADDRESS page = kTopOfRealMode;
  if (IsError(gBS->AllocatePages(AllocateMaxAddress, EfiBootServicesData, 1, &page))) return;
  for (size_t i = 1; i < gDevices.size(); ++i) {
    std::string name = GetDriveModel(DevicePathOfHandle(gDevices[i].DeviceHandle));
    name = name.substr(0, kNameSize - 1) + '\0';
    WritePhysicalMemory(page + i * kNameSize, BytesOfRange(name));
    gDevices[i].DescStringSegment = static_cast<uint16_t>(page / 16);
    gDevices[i].DescStringOffset = static_cast<uint16_t>(i * kNameSize);
  }
}

// As 16-bit words: the 32-bit type, the length, the devices. Empty when the kind has none.
std::vector<uint16_t> MakeGroup(uint16_t type) {
  std::vector<uint16_t> entries;
  for (size_t i = 1; i < gDevices.size(); ++i) {
    if (gDevices[i].DeviceType == type) entries.push_back(i);
  }
  if (entries.empty()) return {};
  const auto length = static_cast<uint16_t>((entries.size() + 1) * sizeof(uint16_t));
  entries.insert(entries.begin(), {type, 0, length});
  return entries;
}

EFI_STATUS PublishGroups() {
  std::vector<uint16_t> order;
  for (const DEVICE_KIND& kind : kKinds) {
    const std::vector<uint16_t> group = MakeGroup(kind.type);
    if (group.empty()) continue;
    order.insert(order.end(), group.begin(), group.end());
    const uint16_t node[] = {kind.type, 0, 0};  // no status flags, no description
    const EFI_STATUS status = AddBootOptionUnlessPresent(
        kind.name, AddDevicePathNode({}, PathNode::Bbs, BytesOf(node)).View(), {});
    if (IsError(status)) return status;
  }
  const ByteView value = BytesOfRange(order);
  WriteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid, kVolatileVariable, value);
  // The user's order holds for as long as no drive comes or goes.
  if (ReadVariable(u"LegacyDevOrder", kLegacyDevOrderVariableGuid).size() == value.size()) {
    return EFI_SUCCESS;
  }
  return WriteVariable(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, kStoredRuntimeVariable,
                       value);
}

EFI_STATUS GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* hddCount, HDD_INFO** hddInfo,
                      uint16_t* bbsCount, BBS_TABLE** bbsTable) {
  *hddCount = 0;
  *hddInfo = nullptr;
  *bbsCount = static_cast<uint16_t>(gDevices.size());
  *bbsTable = gDevices.data();
  return EFI_SUCCESS;
}

EFI_STATUS LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
  std::string ranked;
  for (size_t rank = 0; rank < gDevices.size(); ++rank) {
    for (size_t i = 0; i < gDevices.size(); ++i) {
      if (gDevices[i].BootPriority == rank) ranked += AsciiPrint(" %u", i);
    }
  }
  Log("legacy boot:%a", ranked);
  return EFI_DEVICE_ERROR;
}

EFI_LEGACY_BIOS_PROTOCOL gProtocol{};

}  // namespace

EFI_STATUS StartLegacyBios() {
  ListDevices();
  NameDevices();
  gProtocol.LegacyBoot = LegacyBoot;
  gProtocol.GetBbsInfo = GetBbsInfo;
  const EFI_STATUS status = PublishGroups();
  return IsError(status) ? status : InstallProtocol(&gProtocol);
}

}  // namespace board

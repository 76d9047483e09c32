#include "post/boot/port_labels.h"

#include <algorithm>
#include <optional>

#include "engine/base/device_names.h"
#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/boot_options/boot_media.h"
#include "engine/boot_options/boot_options.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/services.h"

namespace {

constexpr size_t kMaxModelLength = 99;

// Ports count from 0; the board prints them from 1.
using Port = std::optional<uint32_t>;
constexpr uint32_t kM2Port = 4;
constexpr uint32_t kLastIdePort = 5;

// Device id in the high half, vendor id in the low one.
constexpr uint32_t kChipsetSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr uint32_t kChipsetPorts[] = {0, 1, 4, 5, 2, 3, 6, 7};
constexpr uint16_t kProcessorSataDeviceIds[] = {0x7901, 0x7904};

struct PCI_SLOT {
  uint8_t function = 0xFF;
  uint8_t device = 0xFF;

  bool operator==(const PCI_SLOT&) const = default;
};
constexpr PCI_SLOT kChipsetSata = {.function = 1, .device = 0};
constexpr PCI_SLOT kSouthbridgeSata = {.function = 0, .device = 0x11};
constexpr PCI_SLOT kSharedProcessorSata = {.function = 2, .device = 0};
constexpr PCI_SLOT kProcessorSata = {.function = 0, .device = 0};
constexpr uint8_t kSecondIdeFunction = 5;

std::optional<uint32_t> ReadControllerId(EFI_HANDLE disk) {
  EFI_HANDLE controller = LocatePathHandle(EFI_PCI_IO_PROTOCOL::kGuid, DevicePathOfHandle(disk));
  auto* pci = controller ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller) : nullptr;
  uint32_t id = 0;
  if (!pci || IsError(pci->Pci.Read(pci, PciWidth::Uint32, kPciVendorId, 1, &id))) return {};
  return id;
}

// How the board wires the channels of each SATA controller to its connectors.
Port GetSataPort(PCI_SLOT slot, uint32_t id, uint32_t channel) {
  if (slot == kChipsetSata && std::ranges::count(kChipsetSataIds, id)) {
    return channel < std::size(kChipsetPorts) ? Port(kChipsetPorts[channel]) : std::nullopt;
  }
  if (slot == kSouthbridgeSata) return channel == 1 ? kM2Port : channel;
  if (!std::ranges::count(kProcessorSataDeviceIds, id >> 16)) return std::nullopt;
  if (slot == kSharedProcessorSata) return channel == 3 ? kM2Port : channel;
  if (slot == kProcessorSata) return channel == 1 || channel == 5 ? kM2Port : channel;
  return std::nullopt;
}

Port GetPort(EFI_HANDLE disk) {
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!info || IsError(info->WhichIde(info, &channel, &device))) return std::nullopt;

  PCI_SLOT slot;
  PathNode bus = PathNode::End;
  for (const DEVICE_PATH_NODE& node : SplitDevicePath(DevicePathOfHandle(disk))) {
    if (node.Kind() == PathNode::Pci) slot = ReadAt<PCI_SLOT>(node.Data(), 0);
    if (node.Type() == MESSAGING_DEVICE_PATH) bus = node.Kind();
  }
  if (bus == PathNode::NvmeNamespace) return std::nullopt;
  if (bus == PathNode::Atapi) {
    const uint32_t port = channel + 2 * device + (slot.function == kSecondIdeFunction ? 4 : 0);
    return port <= kLastIdePort ? Port(port) : std::nullopt;
  }
  const auto id = ReadControllerId(disk);
  return id ? GetSataPort(slot, *id, channel) : std::nullopt;
}

std::u16string GetModel(EFI_HANDLE disk) {
  std::optional<std::u16string> name = GetControllerName(disk, nullptr);
  if (!name) {
    EFI_HANDLE parent = FindParentDevice(disk, EFI_DEVICE_PATH_PROTOCOL::kGuid);
    if (parent) name = GetControllerName(parent, disk);
  }
  return TrimTrailingBlanks(name.value_or(u"").substr(0, kMaxModelLength));
}

// What goes in brackets behind the option's name; empty when there is nothing to say.
std::u16string DescribeDrive(ByteView shortPath) {
  const Buffer path = ExpandHardDrivePath(shortPath);
  if (!path) return {};
  if (!LocatePathHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path.View())) {
    return GetString(StringId::DriveNotPresent);
  }
  EFI_HANDLE partition = LocatePathHandle(EFI_BLOCK_IO_PROTOCOL::kGuid, path.View());
  EFI_HANDLE disk = FindWholeDisk(partition);
  if (!disk || disk == partition) return {};

  std::u16string model = GetModel(disk);
  const Port port = GetPort(disk);
  if (!port) return model;
  return *port == kM2Port ? u"M.2: " + model : FormatText(u"SATA6G_%d: %s", *port + 1, model);
}

}  // namespace

void LabelBootOptionPorts() {
  for (BOOT_OPTION& option : gBootOptions) {
    if (!StartsWithNode(option.Path(), PathNode::HardDrive)) continue;
    const std::u16string drive = DescribeDrive(option.Path());
    if (!drive.empty()) option.description += u" (" + drive + u")";
  }
}

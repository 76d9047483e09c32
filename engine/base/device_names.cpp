#include "engine/base/device_names.h"

#include "engine/base/format_text.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"

namespace {

constexpr size_t kLongestPathText = 511;
constexpr uint8_t kInstanceSeparatorType = 0xFF;

std::u16string PartitionText(ByteView data) {
  const auto partition = ReadAt<HARD_DRIVE_NODE_DATA>(data, 0);
  const uint32_t number = partition.PartitionNumber;
  const EFI_GUID signature = partition.Signature;
  switch (partition.SignatureType) {
    case SIGNATURE_TYPE_MBR: return FormatText(u"HD(Part%d,Sig%08X)", number, signature.Data1);
    case SIGNATURE_TYPE_GUID: return FormatText(u"HD(Part%d,Sig%g)", number, signature);
    default:
      return FormatText(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, partition.MBRType,
                        partition.SignatureType);
  }
}

std::u16string NodeText(const DEVICE_PATH_NODE& node) {
  if (node.Type() == ACPI_DEVICE_PATH || node.Type() == END_DEVICE_PATH_TYPE) return {};
  if (node.Type() == kInstanceSeparatorType) return u"|";

  const ByteView data = node.Data();
  const auto first = ReadAt<uint8_t>(data, 0);
  const auto second = ReadAt<uint8_t>(data, 1);
  const auto vendor = ReadAt<EFI_GUID>(data, 0);
  switch (node.Kind()) {
    case PathNode::Pci: return FormatText(u"PCI(%X|%X)\\", second, first);
    case PathNode::PcCard: return FormatText(u"Pccard(Socket %x)\\", first);
    case PathNode::HardwareVendor: return FormatText(u"VenHw(%g)\\", vendor);
    case PathNode::Atapi:
      return FormatText(u"ATA(%s,%s)\\", first ? u"Sec" : u"Pri", second ? u"Sl" : u"Ma");
    case PathNode::Scsi:
      return FormatText(u"SCSI(%x,%x)\\", ReadAt<uint16_t>(data, 0), ReadAt<uint16_t>(data, 2));
    case PathNode::Usb: return FormatText(u"USB(%x,%x)\\", first, second);
    case PathNode::MessagingVendor: return FormatText(u"VenMsg(%g)\\", vendor);
    case PathNode::HardDrive: return PartitionText(data);
    case PathNode::CdRom: return FormatText(u"CDROM(Entry%x)\\", ReadAt<uint32_t>(data, 0));
    case PathNode::MediaVendor: return FormatText(u"VenMedia(%g)\\", vendor);
    case PathNode::FilePath: return ReadUtf16Field(data) + u'\\';
    default: return FormatText(u"DevicePath(Type %x, SubType %x)", node.Type(), node.SubType());
  }
}

template <typename ComponentName>
const char16_t* AskName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child,
                        const char* language) {
  auto* names = HandleProtocol<ComponentName>(driver);
  const char16_t* name = nullptr;
  if (!names || IsError(names->GetControllerName(names, controller, child, language, &name)))
    return nullptr;
  return name;
}

// The drivers that manage the controller, or its child.
std::vector<EFI_HANDLE> FindManagingDrivers(EFI_HANDLE controller, EFI_HANDLE child) {
  EFI_GUID** protocols = nullptr;
  size_t protocolCount = 0;
  if (IsError(gBS->ProtocolsPerHandle(controller, &protocols, &protocolCount))) return {};
  const PoolPtr<EFI_GUID*> protocolsOwner(protocols);

  std::vector<EFI_HANDLE> drivers;
  for (const EFI_GUID* protocol : std::span(protocols, protocolCount)) {
    EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* users = nullptr;
    size_t userCount = 0;
    if (*protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
    if (IsError(gBS->OpenProtocolInformation(controller, protocol, &users, &userCount))) continue;
    const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> usersOwner(users);
    for (const auto& user : std::span(users, userCount)) {
      const bool manages = child ? (user.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) &&
                                       user.ControllerHandle == child
                                 : (user.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
      if (manages) drivers.push_back(user.AgentHandle);
    }
  }
  return drivers;
}

}  // namespace

std::u16string FormatDevicePathText(ByteView path) {
  std::u16string text;
  for (const DEVICE_PATH_NODE& node : SplitDevicePath(path)) {
    if (node.Type() == kInstanceSeparatorType && node.SubType() == 0xFF)
      break;  // An old-style end node.
    text += NodeText(node);
  }
  return text.substr(0, kLongestPathText);
}

std::optional<std::u16string> AskControllerName(EFI_HANDLE driver, EFI_HANDLE controller,
                                                EFI_HANDLE child) {
  const char16_t* name = AskName<EFI_COMPONENT_NAME2_PROTOCOL>(driver, controller, child, "en-US");
  if (!name) name = AskName<EFI_COMPONENT_NAME2_PROTOCOL>(driver, controller, child, "en");
  if (!name) name = AskName<EFI_COMPONENT_NAME_PROTOCOL>(driver, controller, child, "eng");
  if (!name) return std::nullopt;
  return name;
}

std::optional<std::u16string> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child,
                                                bool* childFound) {
  const std::vector<EFI_HANDLE> drivers = FindManagingDrivers(controller, child);
  if (childFound && child && !drivers.empty()) *childFound = true;
  for (EFI_HANDLE driver : drivers) {
    if (auto name = AskControllerName(driver, controller, child)) return name;
  }
  return std::nullopt;
}

#include "engine/boot_options/bbs_device_name.h"

#include <algorithm>
#include <array>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/boot_options/boot_media.h"
#include "platform/hw/hardware.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/services.h"
#include "platform/uefi/usb.h"

namespace {

constexpr size_t kMaxNameLength = 50;

constexpr uint16_t kSataSpeedBits = 0x0006;
constexpr uint8_t kUsbClassPhysical = 5;
constexpr size_t kEthernetAddressSize = 6;

// A number in a node: its offset from the start of the node, and its size.
struct NODE_FIELD {
  uint8_t offset = 0;
  uint8_t size = 0;
};

struct NODE_NAME {
  PathNode kind;
  StringId format;
  NODE_FIELD first = {};
  NODE_FIELD second = {};
};

constexpr NODE_NAME kNodeNames[] = {
    {PathNode::Scsi, StringId::BbsScsi, {4, 2}, {6, 2}},                   // target, LUN
    {PathNode::FibreChannel, StringId::BbsFibreChannel, {8, 8}, {16, 8}},  // WWN, LUN
    {PathNode::Ieee1394, StringId::Bbs1394},
    {PathNode::Usb, StringId::BbsUsb, {4, 1}},                 // parent port
    {PathNode::I2o, StringId::BbsI2o, {4, 4}},                 // target id
    {PathNode::InfiniBand, StringId::BbsInfiniBand, {40, 8}},  // device id
    {PathNode::MessagingVendor, StringId::BbsVendor},
    {PathNode::Ipv4, StringId::BbsIpv4, {12, 2}},  // local port
    {PathNode::Ipv6, StringId::BbsIpv6, {36, 2}},  // local port
    {PathNode::Uart, StringId::BbsUart, {8, 8}},   // baud rate
    {PathNode::LogicalUnit, StringId::BbsLogicalUnit, {4, 1}},
    {PathNode::Sata, StringId::BbsSataPort, {4, 2}},  // port
    {PathNode::Iscsi, StringId::BbsIscsi, {8, 8}},    // LUN
};
constexpr NODE_FIELD kAtapiChannel = {4, 1};
constexpr NODE_FIELD kAtapiDrive = {5, 1};
constexpr NODE_FIELD kUsbDeviceClass = {8, 1};

uint64_t ReadField(const DEVICE_PATH_NODE& node, NODE_FIELD field) {
  ByteReader in(node.bytes);
  in.Skip(field.offset);
  return ReadNumber(in.Bytes(field.size));
}

// Entry 0 is the floppy drive; the IDE drives follow, two to a channel.
bool IsSataDrive(const BBS_INFO& bbs, size_t index) {
  if (index == 0 || (index - 1) / 2 >= bbs.channels.size()) return false;
  const uint16_t capabilities =
      bbs.channels[(index - 1) / 2].IdentifyDrive[(index - 1) % 2][kIdentifySataCapabilitiesWord];
  return capabilities != 0xFFFF && (capabilities & kSataSpeedBits) != 0;
}

std::u16string NameAtapiNode(const DEVICE_PATH_NODE& node, bool sata) {
  constexpr StringId kPositions[] = {StringId::BbsPrimaryMaster, StringId::BbsPrimarySlave,
                                     StringId::BbsSecondaryMaster, StringId::BbsSecondarySlave};
  const uint64_t position = 2 * ReadField(node, kAtapiChannel) + ReadField(node, kAtapiDrive);
  if (position >= std::size(kPositions)) return {};
  return FormatText(GetString(sata ? StringId::BbsSata : kPositions[position]), position);
}

std::u16string NameUsbClassNode(const DEVICE_PATH_NODE& node) {
  const uint64_t deviceClass = ReadField(node, kUsbDeviceClass);
  StringId format = StringId::BbsUsbClass;
  if (deviceClass == kUsbClassPhysical) format = StringId::BbsUsbPhysical;
  if (deviceClass == kUsbClassMassStorage) format = StringId::BbsUsbMassStorage;
  return FormatText(GetString(format), deviceClass);
}

std::u16string NameMacNode(const DEVICE_PATH_NODE& node) {
  std::u16string address;
  for (uint8_t byte : ByteReader(node.Data()).Bytes(kEthernetAddressSize)) {
    address += FormatText(u"%02X", byte);
  }
  return FormatText(GetString(StringId::BbsMac), WideToAscii(address));
}

// Empty for a node that says nothing about the device.
std::u16string NameNode(const DEVICE_PATH_NODE& node, bool sata) {
  const PathNode kind = node.Kind();
  if (kind == PathNode::Atapi) return NameAtapiNode(node, sata);
  if (kind == PathNode::UsbClass) return NameUsbClassNode(node);
  if (kind == PathNode::MacAddress) return NameMacNode(node);

  const auto* row = std::ranges::find(kNodeNames, kind, &NODE_NAME::kind);
  if (row == std::end(kNodeNames)) return {};
  return FormatText(GetString(row->format), ReadField(node, row->first),
                    ReadField(node, row->second));
}

StringId NameDeviceType(uint16_t type) {
  switch (type) {
    case BBS_FLOPPY: return StringId::BbsTypeFloppy;
    case BBS_HARDDISK: return StringId::BbsTypeHardDisk;
    case BBS_CDROM: return StringId::BbsTypeCdRom;
    case BBS_USB: return StringId::BbsTypeUsb;
    case BBS_EMBED_NETWORK: return StringId::BbsTypeNetwork;
    case BBS_BEV_DEVICE: return StringId::BbsTypeBev;
    default: return StringId::BbsUnknown;
  }
}

std::u16string NameByPath(const BBS_INFO& bbs, size_t index) {
  std::u16string device = GetString(StringId::BbsUnknown);
  for (const DEVICE_PATH_NODE& node : SplitDevicePath(bbs.DevicePath(index))) {
    std::u16string name = NameNode(node, IsSataDrive(bbs, index));
    if (!name.empty()) device = std::move(name);
  }
  return device + u" " + GetString(NameDeviceType(bbs.devices[index].DeviceType));
}

std::u16string ReadDescription(uint64_t address) {
  std::array<char, kMaxNameLength + 1> text{};
  ReadPhysicalMemory(address, WritableBytesOf(text).first(kMaxNameLength));
  return AsciiToWide(text.data());
}

bool IsLegacyDriveNodeOf(const DEVICE_PATH_NODE& node, const BBS_TABLE& device) {
  ByteReader in(node.Data());
  return node.Kind() == kLegacyDriveNode && in.U8() == device.Bus && in.U8() == device.Device &&
         in.U8() == device.Function && in.U64() == device.AssignedDriveNumber && in.Ok();
}

ByteView FindDrivePath(const BBS_INFO& bbs, size_t index) {
  const BBS_TABLE& device = bbs.devices[index];
  const ByteView own = bbs.DevicePath(index);
  if (!own.empty() || device.DeviceType == BBS_CDROM) return own;

  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const ByteView path = DevicePathOfHandle(handle);
    for (const DEVICE_PATH_NODE& node : SplitDevicePath(path)) {
      if (IsLegacyDriveNodeOf(node, device)) return path;
    }
  }
  return {};
}

}  // namespace

std::u16string NameBbsDevice(const BBS_INFO& bbs, size_t index) {
  const BBS_TABLE& device = bbs.devices[index];
  const uint64_t address = uint64_t{device.DescStringSegment} * 16 + device.DescStringOffset;
  const std::u16string name = address != 0 ? ReadDescription(address) : NameByPath(bbs, index);

  const std::u16string size = GetMediaSizeText(FindDrivePath(bbs, index));
  if (size.empty()) return name.substr(0, kMaxNameLength);
  return FormatText(u"%s %s ", TrimTrailingBlanks(name), size).substr(0, kMaxNameLength - 1);
}

// Device paths. Inside the driver a path is a view of its bytes, so no walk can leave it: only a
// pointer that the firmware itself gave us may be measured, with ViewDevicePath.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// A node's header. Nodes are packed, so it has no alignment.
struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;
};

// A node's type (high byte) and subtype (low byte).
enum class PathNode : uint16_t {
  Pci = 0x0101,
  PcCard = 0x0102,
  MemoryMapped = 0x0103,
  HardwareVendor = 0x0104,
  Acpi = 0x0201,
  Atapi = 0x0301,
  Scsi = 0x0302,
  FibreChannel = 0x0303,
  Ieee1394 = 0x0304,
  Usb = 0x0305,
  I2o = 0x0306,
  InfiniBand = 0x0309,
  MessagingVendor = 0x030A,
  MacAddress = 0x030B,
  Ipv4 = 0x030C,
  Ipv6 = 0x030D,
  Uart = 0x030E,
  UsbClass = 0x030F,
  UsbWwid = 0x0310,
  LogicalUnit = 0x0311,
  Sata = 0x0312,
  Iscsi = 0x0313,
  NvmeNamespace = 0x0317,
  HardDrive = 0x0401,
  CdRom = 0x0402,
  MediaVendor = 0x0403,
  FilePath = 0x0404,
  FirmwareFile = 0x0406,
  FirmwareVolume = 0x0407,
  Bbs = 0x0501,
  EndInstance = 0x7F01,
  End = 0x7FFF,
};

constexpr uint8_t HARDWARE_DEVICE_PATH = 1;
constexpr uint8_t ACPI_DEVICE_PATH = 2;
constexpr uint8_t MESSAGING_DEVICE_PATH = 3;
constexpr uint8_t MEDIA_DEVICE_PATH = 4;
constexpr uint8_t BBS_DEVICE_PATH = 5;
constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;

constexpr uint8_t SIGNATURE_TYPE_MBR = 1;
constexpr uint8_t SIGNATURE_TYPE_GUID = 2;

// What follows the header of a PathNode::HardDrive.
struct [[gnu::packed]] HARD_DRIVE_NODE_DATA {
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  EFI_GUID Signature;  // Of an MBR disk, only the first four bytes.
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARD_DRIVE_NODE_DATA) == 38);

struct DEVICE_PATH_NODE {
  ByteView bytes;  // The whole node; it has at least its header.

  uint8_t Type() const { return bytes[0]; }
  uint8_t SubType() const { return bytes[1]; }
  PathNode Kind() const { return static_cast<PathNode>(Type() << 8 | SubType()); }
  ByteView Data() const { return bytes.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }
};

// The size of the path that `bytes` begins with, end node included. 0 when it is malformed: a node
// of type 0, one shorter than its header or longer than the bytes left, or no end node.
size_t MeasureDevicePath(ByteView bytes);
inline bool IsValidDevicePath(ByteView bytes) { return MeasureDevicePath(bytes) != 0; }

// The nodes before the end node, or before the first malformed one.
std::vector<DEVICE_PATH_NODE> SplitDevicePath(ByteView path);

// Empty for null or a malformed path.
ByteView ViewDevicePath(const EFI_DEVICE_PATH_PROTOCOL* firmwarePath);
ByteView DevicePathOfHandle(EFI_HANDLE handle);

// For calls into the firmware. Null for a malformed path.
const EFI_DEVICE_PATH_PROTOCOL* AsDevicePath(ByteView path);

// The handle with `protocol` that is nearest to the path's end, or null.
EFI_HANDLE LocatePathHandle(const EFI_GUID& protocol, ByteView path, ByteView* remaining = nullptr);

// These give an empty buffer for a malformed path or without memory. An empty view, as an
// argument of the last three, is a path of no nodes.
Buffer CloneDevicePath(ByteView path);
Buffer JoinDevicePaths(ByteView first, ByteView second);
Buffer AddDevicePathNode(ByteView path, PathNode kind, ByteView data);
// The device's path, when it has one, followed by the file's name.
Buffer BuildFileDevicePath(EFI_HANDLE device, std::u16string_view fileName);

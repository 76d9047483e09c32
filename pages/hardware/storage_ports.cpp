#include "pages/hardware/storage_ports.h"

#include <algorithm>
#include <array>

#include "engine/base/format_text.h"
#include "pages/hardware/config_space.h"
#include "pages/hardware/info_text.h"
#include "pages/hardware/processor.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/hardware_info.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/services.h"

namespace {

constexpr size_t kM2Port = 4;
constexpr uint8_t kIdeSubClass = 1;
constexpr uint8_t kPciSecondaryBus = 0x19;

struct PCI_FUNCTION {
  uint8_t device;
  uint8_t function;

  bool operator==(const PCI_FUNCTION&) const = default;
};

// Where each processor has its own SATA controller, and the way to the chipset's.
constexpr struct PROCESSOR_STORAGE {
  ProcessorFamily family;
  PCI_FUNCTION ownRoot;  // on bus 0: the controller itself, or the bridge to it
  std::optional<PCI_FUNCTION> behindBridge;
  uint32_t m2Channel;  // the own controller's port that leads to the M.2 slot
  PCI_FUNCTION chipsetRoot;
} kProcessors[] = {
    {ProcessorFamily::Family15Model60, {0x11, 0}, std::nullopt, 1, {2, 4}},
    {ProcessorFamily::Family17Model00, {8, 1}, {{0, 2}}, 3, {1, 3}},
    {ProcessorFamily::Family17Model10, {8, 2}, {{0, 0}}, 1, {1, 2}},
    {ProcessorFamily::Family17Model70, {8, 3}, {{0, 0}}, 5, {1, 3}},
};

constexpr PCI_FUNCTION kRootPorts[] = {
    {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
    {1, 6}, {1, 7}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 1},
};
constexpr PCI_FUNCTION kChipsetSata{0, 1};
constexpr uint32_t kChipsetSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022,
                                        0x43B81022, 0x43BD1022, 0x43C81022};

// The board's connector for each of the chipset's AHCI ports.
constexpr size_t kChipsetConnectors[] = {0, 1, 4, 5, 2, 3, 6, 7};

std::array<std::u16string, kStoragePortCount> gStoragePortTable;

uint8_t ReadConfigByte(uint8_t bus, PCI_FUNCTION at, uint8_t offset) {
  uint8_t value = 0;
  if (auto* root = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>()) {
    root->Pci.Read(root, PciWidth::Uint8, PciAddress(bus, at.device, at.function, offset), 1,
                   &value);
  }
  return value;
}

uint8_t ReadSubClassBehind(PCI_FUNCTION bridge, PCI_FUNCTION controller) {
  return ReadConfigByte(ReadConfigByte(0, bridge, kPciSecondaryBus), controller, kPciSubClass);
}

// Whether the drive hangs on a SATA or NVMe controller that is not the chipset's own.
bool IsSataOrNvmeController(ByteView drivePath) {
  constexpr uint16_t kSataClass = 0x0106;
  constexpr uint16_t kNvmeClass = 0x0108;
  EFI_HANDLE controller = LocatePathHandle(EFI_PCI_IO_PROTOCOL::kGuid, drivePath);
  auto* pci = controller ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller) : nullptr;
  size_t segment = 0, bus = 0, device = 0, function = 0;
  if (!pci || IsError(pci->GetLocation(pci, &segment, &bus, &device, &function))) return false;
  const uint64_t registers = ConfigSpace(bus, device, function);
  const bool inChipsetPlace = device == kChipsetSata.device && function == kChipsetSata.function;
  if (inChipsetPlace &&
      std::ranges::count(kChipsetSataIds, ReadMmio32(registers + kPciVendorId)) != 0)
    return false;
  const uint16_t kind = ReadMmio16(registers + kPciSubClass);
  return kind == kSataClass || kind == kNvmeClass;
}

// The first PCI node of a SATA drive's path.
std::optional<PCI_FUNCTION> FindSataRoot(ByteView path) {
  const auto nodes = SplitDevicePath(path);
  const auto pci = std::ranges::find(nodes, PathNode::Pci, &DEVICE_PATH_NODE::Kind);
  if (pci == nodes.end() || std::ranges::count(nodes, PathNode::Sata, &DEVICE_PATH_NODE::Kind) == 0)
    return std::nullopt;
  return PCI_FUNCTION{ReadAt<uint8_t>(pci->Data(), 1), ReadAt<uint8_t>(pci->Data(), 0)};
}

std::optional<PCI_FUNCTION> FindChipsetRootPort() {
  const auto* board = LocateProtocol<StorageSlotProtocol>();
  if (!board || board->slots->chipsetRootPort >= std::size(kRootPorts)) return std::nullopt;
  return kRootPorts[board->slots->chipsetRootPort];
}

std::optional<size_t> FindPort(EFI_DISK_INFO_PROTOCOL& disk, const PROCESSOR_STORAGE& processor,
                               PCI_FUNCTION root, uint8_t subClass) {
  constexpr uint8_t kSecondIdeFunction = 5;
  uint32_t channel = 0;
  uint32_t device = 0;
  if (IsError(disk.WhichIde(&disk, &channel, &device))) return std::nullopt;
  if (subClass == kIdeSubClass) {
    size_t port = size_t{channel} * 2 + device;
    if (port == 1 || port == 2) port = 3 - port;
    return port + (root.function == kSecondIdeFunction ? 4 : 0);
  }
  if (root == processor.chipsetRoot) {
    return channel < std::size(kChipsetConnectors) ? std::optional(kChipsetConnectors[channel])
                                                   : std::nullopt;
  }
  return root == processor.ownRoot && channel == processor.m2Channel ? kM2Port : channel;
}

std::u16string PortText(size_t port, std::u16string_view drive, bool asSata = false) {
  return LabelledText(port == kM2Port && !asSata ? u"M.2" : FormatText(u"SATA6G_%d", port + 1),
                      drive);
}

// The answer to IDENTIFY DEVICE, which counts in 16-bit words.
class IdentifyData {
  static constexpr size_t kSize = 512;
  static constexpr size_t kConfigWord = 0;
  static constexpr uint16_t kAtapiDevice = 0x8000;
  static constexpr size_t kModelFirstWord = 27;
  static constexpr size_t kModelLastWord = 46;
  static constexpr size_t kSectorsWord = 60;  // 32 bits
  static constexpr size_t kCommandSetsWord = 83;
  static constexpr uint16_t kLongAddresses = 0x0400;
  static constexpr size_t kLongSectorsWord = 100;  // 64 bits
  static constexpr size_t kSectorSizeWord = 106;
  // Valid (bit 14 set, bit 15 clear), and the logical sector is longer than 256 words.
  static constexpr uint16_t kSectorSizeMask = 0xD000;
  static constexpr uint16_t kLongLogicalSector = 0x5000;
  static constexpr size_t kLogicalSectorWords = 117;  // 32 bits
  static constexpr uint64_t kDefaultSectorSize = 512;

 public:
  explicit IdentifyData(EFI_DISK_INFO_PROTOCOL& disk) : bytes_(Buffer::Allocate(kSize)) {
    uint32_t size = bytes_.size();
    EFI_STATUS status = disk.Identify(&disk, bytes_.data(), &size);
    if (status == EFI_BUFFER_TOO_SMALL && bytes_.Resize(size))
      status = disk.Identify(&disk, bytes_.data(), &size);
    if (IsError(status)) bytes_ = {};
  }

  bool Ok() const { return !bytes_.empty(); }
  bool IsAtapi() const { return (Word(kConfigWord) & kAtapiDevice) != 0; }

  std::string Model() const {
    std::string model;
    for (size_t word = kModelFirstWord; word <= kModelLastWord; ++word)
      model += {static_cast<char>(Word(word) >> 8), static_cast<char>(Word(word))};
    return model.erase(model.find_last_not_of(std::string_view(" \0", 2)) + 1);
  }

  uint64_t Capacity() const {
    const bool longAddresses = (Word(kCommandSetsWord) & kLongAddresses) != 0;
    const bool longSectors =
        longAddresses && (Word(kSectorSizeWord) & kSectorSizeMask) == kLongLogicalSector;
    const uint64_t sectors =
        longAddresses ? Word<uint64_t>(kLongSectorsWord) : Word<uint32_t>(kSectorsWord);
    return sectors * (longSectors ? uint64_t{Word<uint32_t>(kLogicalSectorWords)} * sizeof(uint16_t)
                                  : kDefaultSectorSize);
  }

 private:
  template <typename T = uint16_t>
  T Word(size_t index) const {
    return ReadAt<T>(bytes_.View(), index * 2);
  }

  Buffer bytes_;
};

void ListDrive(EFI_DISK_INFO_PROTOCOL& disk, size_t port) {
  constexpr uint64_t kTenthOfGigabyte = 100'000'000;
  const IdentifyData drive(disk);
  if (!drive.Ok()) return;
  const uint64_t tenths = drive.Capacity() / kTenthOfGigabyte;
  gStoragePortTable[port] =
      drive.IsAtapi()
          ? PortText(port, FormatText(u"%a ATAPI", drive.Model()), true)
          : PortText(port, FormatText(u"%a (%ld.%dGB)", drive.Model(), tenths / 10, tenths % 10));
}

}  // namespace

void BuildStoragePortTable() {
  for (size_t port = 0; port < kStoragePortCount; ++port)
    gStoragePortTable[port] = PortText(port, u"N/A");
  const auto* processor = std::ranges::find(
      kProcessors, GetProcessorFamily().value_or(ProcessorFamily{}), &PROCESSOR_STORAGE::family);
  if (processor == std::end(kProcessors)) return;

  // A drive on any other controller is taken to be in the mode of the drive before it.
  uint8_t subClass = 0;
  for (EFI_HANDLE handle : LocateHandles<EFI_DISK_INFO_PROTOCOL>()) {
    const ByteView path = DevicePathOfHandle(handle);
    const auto root = FindSataRoot(path);
    if (!root) continue;
    if (root == processor->chipsetRoot) {
      if (IsSataOrNvmeController(path)) continue;
      const auto rootPort = FindChipsetRootPort();
      if (!rootPort) return;
      subClass = ReadSubClassBehind(*rootPort, kChipsetSata);
    } else if (root == processor->ownRoot) {
      subClass = processor->behindBridge ? ReadSubClassBehind(*root, *processor->behindBridge)
                                         : ReadConfigByte(0, *root, kPciSubClass);
    }
    EFI_DISK_INFO_PROTOCOL& disk = *HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    if (const auto port = FindPort(disk, *processor, *root, subClass);
        port && *port < kStoragePortCount)
      ListDrive(disk, *port);
  }
}

std::u16string GetStoragePortText(size_t port) {
  return port < kStoragePortCount ? gStoragePortTable[port] : u"";
}

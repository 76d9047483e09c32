#include "engine/boot_options/boot_media.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint32_t kUnknownBlockSize = 0xFFFF;
constexpr uint64_t kMegabyte = 1 << 20;

// Position and size are left out: a partition may have been moved since the option was made.
bool IsSamePartition(const DEVICE_PATH_NODE& first, const DEVICE_PATH_NODE& second) {
  for (const DEVICE_PATH_NODE& node : {first, second}) {
    if (node.Kind() != PathNode::HardDrive) return false;
    if (node.Data().size() < sizeof(HARD_DRIVE_NODE_DATA)) return false;
  }
  const auto a = ReadAt<HARD_DRIVE_NODE_DATA>(first.Data(), 0);
  const auto b = ReadAt<HARD_DRIVE_NODE_DATA>(second.Data(), 0);
  return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
         EFI_GUID{a.Signature} == EFI_GUID{b.Signature};
}

bool IsPartition(EFI_HANDLE handle) {
  const auto* blockIo = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return blockIo && blockIo->Media->LogicalPartition;
}

bool IsDriveNode(const DEVICE_PATH_NODE& node) {
  const PathNode kind = node.Kind();
  return kind == PathNode::Atapi || kind == PathNode::Usb || kind == PathNode::Sata ||
         kind == PathNode::NvmeNamespace || kind == kLegacyDriveNode;
}

}  // namespace

bool StartsWithNode(ByteView path, PathNode kind) {
  return path.size() >= sizeof(EFI_DEVICE_PATH_PROTOCOL) && DEVICE_PATH_NODE{path}.Kind() == kind;
}

EFI_HANDLE FindParentDevice(EFI_HANDLE device, const EFI_GUID& protocol) {
  const ByteView path = DevicePathOfHandle(device);
  const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(path);
  if (nodes.size() < 2) return nullptr;

  // The path without its last node, but with its end node.
  Buffer parent = Buffer::Copy(path.first(nodes.back().bytes.data() - path.data()));
  if (!parent || !parent.Append(path.last(sizeof(EFI_DEVICE_PATH_PROTOCOL)))) return nullptr;
  return LocatePathHandle(protocol, parent.View());
}

EFI_HANDLE FindWholeDisk(EFI_HANDLE blockDevice) {
  while (blockDevice && IsPartition(blockDevice)) {
    blockDevice = FindParentDevice(blockDevice, EFI_BLOCK_IO_PROTOCOL::kGuid);
  }
  return blockDevice;
}

Buffer ExpandHardDrivePath(ByteView path) {
  const std::vector<DEVICE_PATH_NODE> wanted = SplitDevicePath(path);
  if (wanted.empty()) return {};
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    if (!IsPartition(handle)) continue;
    const ByteView partition = DevicePathOfHandle(handle);
    const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(partition);
    if (!nodes.empty() && IsSamePartition(nodes.back(), wanted.front())) {
      return JoinDevicePaths(partition, path.subspan(wanted.front().bytes.size()));
    }
  }
  return {};
}

std::u16string GetMediaSizeText(ByteView path) {
  if (std::ranges::none_of(SplitDevicePath(path), IsDriveNode)) return {};
  EFI_HANDLE disk = FindWholeDisk(LocatePathHandle(EFI_BLOCK_IO_PROTOCOL::kGuid, path));
  const auto* blockIo = disk ? HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(disk) : nullptr;
  if (!blockIo) return {};

  const EFI_BLOCK_IO_MEDIA& media = *blockIo->Media;
  if (!media.MediaPresent || media.BlockSize == kUnknownBlockSize) return {};
  return FormatText(u" (%ldMB) ", media.BlockSize * (media.LastBlock + 1) / kMegabyte);
}

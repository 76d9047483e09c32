#include "pages/storage/volume_list.h"

#include <algorithm>
#include <optional>

#include "engine/base/format_text.h"
#include "engine/base/text.h"
#include "pages/storage/volume_files.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"

VOLUME_LIST gVolumeList;

namespace {

constexpr unsigned kMegabyteShift = 20;

bool IsUsbVolume(EFI_HANDLE handle) {
  bool usb = false;
  for (const DEVICE_PATH_NODE& node : SplitDevicePath(DevicePathOfHandle(handle))) {
    if (node.Kind() == PathNode::CdRom) return false;
    if (node.Type() != MESSAGING_DEVICE_PATH) continue;
    if (node.Kind() != PathNode::Usb) break;
    usb = true;
  }
  return usb;
}

std::optional<uint64_t> ReadMegabytes(EFI_HANDLE handle) {
  const FilePtr root = OpenRootFolder(handle);
  if (!root) return std::nullopt;
  const Buffer info = ReadFileInfo(*root, EFI_FILE_SYSTEM_INFO::kGuid);
  if (info.size() < offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel)) return std::nullopt;
  return reinterpret_cast<const EFI_FILE_SYSTEM_INFO*>(info.data())->VolumeSize >> kMegabyteShift;
}

VOLUME_LIST EnumerateFileSystems(const HANDLE_SEARCH& handles) {
  VOLUME_LIST volumes;
  size_t usbCount = 0;
  for (EFI_HANDLE handle : handles) {
    const std::u16string name = FormatText(u"fs%d:\\", volumes.size());
    const ByteView path = DevicePathOfHandle(handle);
    VOLUME volume{handle, {path.begin(), path.end()}, IsUsbVolume(handle), name, name, name};
    if (const std::optional<uint64_t> size = ReadMegabytes(handle)) {
      volume.displayName = FormatText(u"%s [%d MB]", name, *size);
      volume.usbDisplayName = FormatText(u"fs%d:\\ [USB %d MB]", usbCount, *size);
    }
    if (volume.isUsb) ++usbCount;
    volumes.push_back(std::move(volume));
  }
  return volumes;
}

// The host names a USB device by the port that it is plugged into, so a stick plugged back in
// elsewhere has another path to the same partition.
bool IsSameNodeOnAnyPort(const DEVICE_PATH_NODE& node, const DEVICE_PATH_NODE& other) {
  constexpr size_t kPortOffset = sizeof(EFI_DEVICE_PATH_PROTOCOL);
  const bool usb = node.Kind() == PathNode::Usb && other.Kind() == PathNode::Usb &&
                   node.bytes.size() == other.bytes.size() && node.bytes.size() > kPortOffset;
  if (!usb) return SameBytes(node.bytes, other.bytes);
  return SameBytes(node.bytes.first(kPortOffset), other.bytes.first(kPortOffset)) &&
         SameBytes(node.bytes.subspan(kPortOffset + 1), other.bytes.subspan(kPortOffset + 1));
}

// The partition's node, with the disk's signature, tells that it is the same stick. A path without
// one tells nothing once its port has changed.
bool IsSameStickOnAnyPort(ByteView path, ByteView other) {
  const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(path);
  const bool partition = std::ranges::any_of(
      nodes, [](const DEVICE_PATH_NODE& node) { return node.Kind() == PathNode::HardDrive; });
  return partition && std::ranges::equal(nodes, SplitDevicePath(other), IsSameNodeOnAnyPort);
}

// By the device path, and by the handle for a volume without one.
bool IsSameVolume(const VOLUME& volume, const VOLUME& other) {
  if (volume.devicePath.empty() || other.devicePath.empty()) return volume.handle == other.handle;
  return volume.devicePath == other.devicePath;
}

bool IsListed(EFI_HANDLE handle) {
  return std::ranges::any_of(gVolumeList,
                             [handle](const VOLUME& volume) { return volume.handle == handle; });
}

EFI_HANDLE FindNewHandle(const VOLUME& volume) {
  const HANDLE_SEARCH handles = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  for (EFI_HANDLE handle : handles) {
    if (SameBytes(DevicePathOfHandle(handle), volume.devicePath)) return handle;
  }
  // One that the list holds may be a copy of the same stick, plugged in all along.
  for (EFI_HANDLE handle : handles) {
    if (!IsListed(handle) && IsSameStickOnAnyPort(volume.devicePath, DevicePathOfHandle(handle))) {
      return handle;
    }
  }
  return nullptr;
}

}  // namespace

EFI_STATUS RefreshVolumeList() {
  const HANDLE_SEARCH handles = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  // A failed search says nothing of the volumes: the known ones stay.
  if (handles.Failed()) return handles.status;
  gVolumeList = EnumerateFileSystems(handles);
  return gVolumeList.empty() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

void FreeVolumeList() { gVolumeList = VOLUME_LIST(); }

void FollowVolume(VOLUME& volume) {
  if (volume.devicePath.empty() || HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume.handle)) {
    return;
  }
  if (const EFI_HANDLE handle = FindNewHandle(volume)) {
    const ByteView path = DevicePathOfHandle(handle);
    volume.handle = handle;
    volume.devicePath.assign(path.begin(), path.end());
  }
}

const VOLUME* FindSameVolume(const VOLUME& volume, const VOLUME_LIST& volumes,
                             const VOLUME_LIST& known) {
  const auto samePath = std::ranges::find_if(
      volumes, [&](const VOLUME& other) { return IsSameVolume(volume, other); });
  if (samePath != volumes.end()) return &*samePath;
  const auto sameStick = std::ranges::find_if(volumes, [&](const VOLUME& other) {
    const bool wasKnown = std::ranges::any_of(
        known, [&](const VOLUME& earlier) { return earlier.devicePath == other.devicePath; });
    return !wasKnown && IsSameStickOnAnyPort(volume.devicePath, other.devicePath);
  });
  return sameStick != volumes.end() ? &*sameStick : nullptr;
}

VOLUME_LIST GetUsbVolumes() {
  VOLUME_LIST volumes = gVolumeList;
  std::erase_if(volumes, [](const VOLUME& volume) { return !volume.isUsb; });
  return volumes;
}

uint64_t ParseVolumeNumber(std::u16string_view path) {
  uint64_t number = 0;
  for (const char16_t c : path.substr(std::min(path.find_first_not_of(u"fs "), path.size()))) {
    if (!IsDigit(c)) break;
    const uint64_t digit = c - u'0';
    if (number > (UINT64_MAX - digit) / 10) return UINT64_MAX;
    number = number * 10 + digit;
  }
  return number;
}

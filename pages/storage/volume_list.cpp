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
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (SameBytes(DevicePathOfHandle(handle), volume.devicePath)) {
      volume.handle = handle;
      return;
    }
  }
}

bool IsSameVolume(const VOLUME& volume, const VOLUME& other) {
  if (volume.devicePath.empty() || other.devicePath.empty()) return volume.handle == other.handle;
  return volume.devicePath == other.devicePath;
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

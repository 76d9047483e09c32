#include "post/boot/boot_image.h"

#include <algorithm>
#include <optional>

#include "engine/boot_options/boot_media.h"
#include "engine/health/driver_health.h"
#include "engine/model/post_status.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file.h"
#include "platform/uefi/services.h"
#include "platform/uefi/usb.h"
#include "post/boot/boot_launch.h"
#include "post/console/console.h"
#include "post/logo/bgrt.h"
#include "post/services/post_services.h"
#include "post/text/screen/screen_buffer.h"

namespace {

constexpr uint32_t kRedMessageBox = 4;

void ShowViolationBox() {
  SwitchConsoleToText();
  SelectTextMode();
  ClearScreen();
  uint8_t answer = 0;
  gPostServices.ShowMessageBoxEx(GetConsoleString(StringId::SecureBootViolation).c_str(),
                                 GetConsoleString(StringId::SecureBootViolationText).c_str(),
                                 nullptr, kRedMessageBox, MessageBoxType::kOk, nullptr, 0, nullptr,
                                 0, &answer, nullptr);
}

void ShowBootSecurityError(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  const PostStatus before = std::exchange(gPostStatus, PostStatus::InSetup);
  ShowViolationBox();
  InvalidateBgrtStatus();
  gPostStatus = before;
}

EFI_STATUS LoadQuietly(ByteView path, EFI_HANDLE& image) {
  const EFI_DEVICE_PATH_PROTOCOL* checked = AsDevicePath(path);
  if (!checked) return EFI_NOT_FOUND;
  image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, checked, nullptr, 0, &image);
  // With this one error the image is loaded all the same.
  if (status == EFI_SECURITY_VIOLATION && image) gBS->UnloadImage(image);
  return status;
}

EFI_STATUS Load(ByteView path, EFI_HANDLE& image) {
  const EFI_STATUS status = LoadQuietly(path, image);
  ShowBootSecurityError(status);
  return status;
}

// `any` stands for every value.
template <typename T>
bool Accepts(T wanted, T actual, T any = static_cast<T>(~T{})) {
  return wanted == any || wanted == actual;
}

bool MatchesUsbClass(ByteView node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  ByteReader in(node);
  return Accepts(in.U16(), device.IdVendor) && Accepts(in.U16(), device.IdProduct) &&
         Accepts(in.U8(), device.DeviceClass) && Accepts(in.U8(), device.DeviceSubClass) &&
         Accepts(in.U8(), device.DeviceProtocol) && in.Ok();
}

std::u16string ReadSerialNumber(EFI_USB_IO_PROTOCOL* usb, uint8_t index) {
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  char16_t* text = nullptr;
  if (index == 0 || IsError(usb->UsbGetSupportedLanguages(usb, &languages, &size)) ||
      size < sizeof(uint16_t) ||
      IsError(usb->UsbGetStringDescriptor(usb, languages[0], index, &text))) {
    return {};
  }
  return PoolPtr<char16_t>(text).get();
}

bool MatchesUsbWwid(ByteView node, EFI_USB_IO_PROTOCOL* usb,
                    const EFI_USB_DEVICE_DESCRIPTOR& device) {
  ByteReader in(node);
  in.Skip(sizeof(uint16_t));  // the interface number
  return in.U16() == device.IdVendor && in.U16() == device.IdProduct && in.Ok() &&
         ReadUtf16Field(in.Rest()) == ReadSerialNumber(usb, device.StrSerialNumber);
}

bool MatchesUsbNode(const DEVICE_PATH_NODE& node, EFI_HANDLE handle) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (!usb || IsError(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  return node.Kind() == PathNode::UsbClass ? MatchesUsbClass(node.Data(), device)
                                           : MatchesUsbWwid(node.Data(), usb, device);
}

bool HasRemovableMediaFile(EFI_HANDLE volume) {
  EFI_HANDLE image = nullptr;
  if (!volume || !HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume) ||
      IsError(LoadQuietly(BuildFileDevicePath(volume, kRemovableMediaFile).View(), image))) {
    return false;
  }
  gBS->UnloadImage(image);
  return true;
}

// The volumes of a disk are among the controllers for which its Disk I/O is open.
EFI_HANDLE FindBootableVolume(EFI_HANDLE disk) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* users = nullptr;
  size_t count = 0;
  if (IsError(gBS->OpenProtocolInformation(disk, &EFI_DISK_IO_PROTOCOL::kGuid, &users, &count))) {
    return nullptr;
  }
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(users);
  for (const auto& user : std::span(users, count)) {
    if (HasRemovableMediaFile(user.ControllerHandle)) return user.ControllerHandle;
  }
  return nullptr;
}

EFI_HANDLE ResolveUsbShortPath(ByteView path) {
  const DEVICE_PATH_NODE node = SplitDevicePath(path).front();
  for (EFI_HANDLE handle : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
    if (!MatchesUsbNode(node, handle)) continue;
    if (EFI_HANDLE volume = FindBootableVolume(handle)) return volume;
  }
  return nullptr;
}

// Opening it is enough: whether it may run is for the launch to find out, and to show.
bool HoldsFile(EFI_HANDLE volume, std::u16string_view name) {
  auto* fileSystem = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (!fileSystem || IsError(fileSystem->OpenVolume(fileSystem, &root))) return false;
  const std::u16string terminated(name);
  EFI_FILE_PROTOCOL* file = nullptr;
  const bool found = !IsError(root->Open(root, &file, terminated.c_str(), EFI_FILE_MODE_READ, 0));
  if (found) file->Close(file);
  root->Close(root);
  return found;
}

// A partition's path is its disk's with one hard-drive node more.
std::optional<uint32_t> FindPartitionNumber(ByteView diskNodes, EFI_HANDLE volume) {
  const ByteView path = DevicePathOfHandle(volume);
  const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(path);
  if (nodes.empty() || nodes.back().Kind() != PathNode::HardDrive ||
      nodes.back().Data().size() < sizeof(HARD_DRIVE_NODE_DATA) ||
      !SameBytes(path.first(nodes.back().bytes.data() - path.data()), diskNodes)) {
    return std::nullopt;
  }
  return ReadAt<HARD_DRIVE_NODE_DATA>(nodes.back().Data(), 0).PartitionNumber;
}

// The file systems of a partitioned disk are on the children that its partition driver makes.
EFI_HANDLE FindPartitionVolume(EFI_HANDLE disk) {
  gBS->ConnectController(disk, nullptr, nullptr, true);
  const ByteView diskPath = DevicePathOfHandle(disk);
  const std::vector<DEVICE_PATH_NODE> diskNodes = SplitDevicePath(diskPath);
  if (diskNodes.empty()) return nullptr;
  const ByteView& last = diskNodes.back().bytes;
  const ByteView nodes = diskPath.first(last.data() + last.size() - diskPath.data());

  std::vector<std::pair<uint32_t, EFI_HANDLE>> partitions;
  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (const auto number = FindPartitionNumber(nodes, volume)) {
      partitions.emplace_back(*number, volume);
    }
  }
  std::ranges::stable_sort(partitions, {}, &std::pair<uint32_t, EFI_HANDLE>::first);
  for (const auto& [number, volume] : partitions) {
    if (HoldsFile(volume, kRemovableMediaFile)) return volume;
  }
  return nullptr;
}

// Null unless the path names a device rather than a file.
EFI_HANDLE FindVolume(ByteView path) {
  if (StartsWithNode(path, PathNode::UsbClass) || StartsWithNode(path, PathNode::UsbWwid)) {
    return ResolveUsbShortPath(path);
  }
  ByteView rest;
  if (EFI_HANDLE volume = LocatePathHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path, &rest)) {
    if (SplitDevicePath(rest).empty()) return volume;
  }
  EFI_HANDLE disk = LocatePathHandle(EFI_BLOCK_IO_PROTOCOL::kGuid, path, &rest);
  if (!disk || !SplitDevicePath(rest).empty() ||
      HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(disk)) {
    return nullptr;
  }
  return FindPartitionVolume(disk);
}

// A read makes the drive notice that its medium has been changed.
void ProbeMedium(EFI_HANDLE volume) {
  auto* blockIo = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  if (!blockIo) return;
  Buffer block = Buffer::Allocate(blockIo->Media->BlockSize);
  if (block) blockIo->ReadBlocks(blockIo, blockIo->Media->MediaId, 0, block.size(), block.data());
}

}  // namespace

EFI_STATUS LoadBootImage(ByteView path, EFI_HANDLE& image) {
  if (!IsValidDevicePath(path)) return EFI_INVALID_PARAMETER;
  const Buffer expanded =
      StartsWithNode(path, PathNode::HardDrive) ? ExpandHardDrivePath(path) : Buffer();
  if (expanded) path = expanded.View();

  if (!IsError(Load(path, image))) return EFI_SUCCESS;
  if (!IsError(RepairBootDeviceHealth(AsDevicePath(path))) && !IsError(Load(path, image))) {
    return EFI_SUCCESS;
  }
  EFI_HANDLE volume = FindVolume(path);
  if (!volume) return EFI_NOT_FOUND;
  const Buffer file = BuildFileDevicePath(volume, kRemovableMediaFile);
  ProbeMedium(volume);
  return Load(file.View(), image);
}

void ShowSecureBootViolation(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

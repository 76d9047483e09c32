#include "platform/uefi/device_path.h"

#include <initializer_list>
#include <optional>

#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace {

constexpr size_t kHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr uint8_t kEndNode[] = {END_DEVICE_PATH_TYPE, 0xFF, kHeaderSize, 0};

// Far beyond any real path; it ends the walk of one that lacks its end node.
constexpr size_t kLongestFirmwarePath = 0x10000;

std::optional<DEVICE_PATH_NODE> FirstNode(ByteView path) {
  const auto header = ReadAt<EFI_DEVICE_PATH_PROTOCOL>(path, 0);
  const size_t length = header.Length;
  if (header.Type == 0 || length < kHeaderSize || length > path.size()) return std::nullopt;
  return DEVICE_PATH_NODE{path.first(length)};
}

// The nodes before the end node; nothing for a malformed path.
std::optional<ByteView> WithoutEndNode(ByteView path) {
  if (path.empty()) return path;
  ByteView rest = path;
  while (const auto node = FirstNode(rest)) {
    if (node->Kind() == PathNode::End) return path.first(path.size() - rest.size());
    rest = rest.subspan(node->bytes.size());
  }
  return std::nullopt;
}

Buffer Concatenate(std::initializer_list<ByteView> pieces) {
  Buffer joined;
  for (const ByteView piece : pieces) {
    if (!joined.Append(piece)) return {};
  }
  return joined;
}

}  // namespace

size_t MeasureDevicePath(ByteView bytes) {
  const auto nodes = WithoutEndNode(bytes);
  return nodes && !bytes.empty() ? nodes->size() + kHeaderSize : 0;
}

std::vector<DEVICE_PATH_NODE> SplitDevicePath(ByteView path) {
  std::vector<DEVICE_PATH_NODE> nodes;
  for (auto node = FirstNode(path); node && node->Kind() != PathNode::End; node = FirstNode(path)) {
    nodes.push_back(*node);
    path = path.subspan(node->bytes.size());
  }
  return nodes;
}

ByteView ViewDevicePath(const EFI_DEVICE_PATH_PROTOCOL* firmwarePath) {
  if (!firmwarePath) return {};
  const ByteView bytes(reinterpret_cast<const uint8_t*>(firmwarePath), kLongestFirmwarePath);
  return bytes.first(MeasureDevicePath(bytes));
}

ByteView DevicePathOfHandle(EFI_HANDLE handle) {
  return ViewDevicePath(handle ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) : nullptr);
}

const EFI_DEVICE_PATH_PROTOCOL* AsDevicePath(ByteView path) {
  if (!IsValidDevicePath(path)) return nullptr;
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data());
}

EFI_HANDLE LocatePathHandle(const EFI_GUID& protocol, ByteView path, ByteView* remaining) {
  const EFI_DEVICE_PATH_PROTOCOL* rest = AsDevicePath(path);
  EFI_HANDLE handle = nullptr;
  if (!rest || IsError(gBS->LocateDevicePath(&protocol, &rest, &handle))) return nullptr;
  if (remaining) *remaining = ViewDevicePath(rest);
  return handle;
}

Buffer CloneDevicePath(ByteView path) { return Buffer::Copy(path.first(MeasureDevicePath(path))); }

Buffer JoinDevicePaths(ByteView first, ByteView second) {
  const auto head = WithoutEndNode(first);
  const auto tail = WithoutEndNode(second);
  return head && tail ? Concatenate({*head, *tail, kEndNode}) : Buffer();
}

Buffer AddDevicePathNode(ByteView path, PathNode kind, ByteView data) {
  const auto head = WithoutEndNode(path);
  if (!head || data.size() > UINT16_MAX - kHeaderSize) return {};
  const auto code = static_cast<uint16_t>(kind);
  const EFI_DEVICE_PATH_PROTOCOL header{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code),
                                        static_cast<uint16_t>(kHeaderSize + data.size())};
  return Concatenate({*head, BytesOf(header), data, kEndNode});
}

Buffer BuildFileDevicePath(EFI_HANDLE device, std::u16string_view fileName) {
  const std::u16string terminated = std::u16string(fileName) + u'\0';
  return AddDevicePathNode(DevicePathOfHandle(device), PathNode::FilePath,
                           BytesOfRange(terminated));
}

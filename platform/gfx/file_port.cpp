#include "platform/gfx/file_port.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/gfx/builtin_font.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/file.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/services.h"

struct PORT_FILE {
  // A file has either a handle or built-in bytes.
  EFI_FILE_PROTOCOL* handle = nullptr;
  ByteView bytes;
  uint64_t position = 0;
  uint32_t size = 0;
};

namespace {

constexpr std::string_view kVolumePrefix = "file://";
constexpr size_t kMaxPathLength = 506;

struct BUILTIN_FILE {
  std::string_view name;
  ByteView (*bytes)();
};
constexpr std::array gBuiltinFiles{BUILTIN_FILE{kBuiltinFontName, BuiltinFontBytes}};

// Takes a lower-case prefix off the text, which may spell it in any case.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  if (!std::ranges::equal(text.substr(0, prefix.size()), prefix, {}, lower)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes "fsN:\" off a path that goes on after it, and gives N.
std::optional<size_t> TakeVolumeNumber(std::string_view& path) {
  std::string_view rest = path;
  if (!TakePrefix(rest, "fs")) return std::nullopt;
  const std::string_view digits = rest.substr(0, rest.find_first_not_of("0123456789"));
  rest.remove_prefix(digits.size());
  if (digits.empty() || !TakePrefix(rest, ":\\") || rest.empty()) return std::nullopt;
  path = rest;
  size_t number = 0;
  for (const char digit : digits)
    number = std::min<size_t>(number * 10 + (digit - '0'), UINT32_MAX);
  return number;
}

EFI_HANDLE LoadDevice() {
  const auto* const image =
      gImageHandle ? HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle) : nullptr;
  return image ? image->DeviceHandle : nullptr;
}

PortFilePtr OpenOnVolume(EFI_HANDLE volume, std::string_view path, uint64_t flags) {
  auto* const fileSystem = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (!fileSystem || IsError(fileSystem->OpenVolume(fileSystem, &root))) return nullptr;

  std::u16string name = u"\\";
  for (const char c : path) name += static_cast<uint8_t>(c);
  const uint64_t mode = (flags & kPortFileRead ? EFI_FILE_MODE_READ : 0) |
                        (flags & kPortFileWrite ? EFI_FILE_MODE_WRITE : 0);
  EFI_FILE_PROTOCOL* handle = nullptr;
  const EFI_STATUS status = root->Open(root, &handle, name.c_str(), mode, 0);
  root->Close(root);
  if (IsError(status)) return nullptr;

  // A directory has no end to seek to, which refuses it here.
  PortFilePtr file(new PORT_FILE{.handle = handle});
  uint64_t size = 0;
  if (IsError(handle->SetPosition(handle, kEndOfFilePosition)) ||
      IsError(handle->GetPosition(handle, &size))) {
    return nullptr;
  }
  file->size = static_cast<uint32_t>(size);
  return file;
}

PortFilePtr OpenVolumeFile(std::string_view path, uint64_t flags) {
  if (path.size() > kMaxPathLength) return nullptr;
  const auto volumes = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  const EFI_HANDLE loadDevice = LoadDevice();
  if (std::ranges::find(volumes, loadDevice) != volumes.end()) {
    if (auto file = OpenOnVolume(loadDevice, path, flags)) return file;
  }
  if (const auto named = TakeVolumeNumber(path); named && *named < volumes.size()) {
    if (auto file = OpenOnVolume(volumes[*named], path, flags)) return file;
  }
  for (const EFI_HANDLE volume : volumes) {
    if (volume == loadDevice) continue;
    if (auto file = OpenOnVolume(volume, path, flags)) return file;
  }
  return nullptr;
}

PortFilePtr OpenBuiltinFile(std::string_view name) {
  const auto entry = std::ranges::find(gBuiltinFiles, name, &BUILTIN_FILE::name);
  if (entry == gBuiltinFiles.end()) return nullptr;
  const ByteView bytes = entry->bytes();
  return PortFilePtr(new PORT_FILE{.bytes = bytes, .size = static_cast<uint32_t>(bytes.size())});
}

bool ReadFromVolume(EFI_FILE_PROTOCOL* handle, uint64_t position, ByteSpan buffer) {
  size_t count = buffer.size();
  return !IsError(handle->SetPosition(handle, position)) &&
         !IsError(handle->Read(handle, &count, buffer.data())) && count == buffer.size();
}

}  // namespace

PortFilePtr OpenPortFile(std::string_view name, uint64_t flags) {
  return TakePrefix(name, kVolumePrefix) ? OpenVolumeFile(name, flags) : OpenBuiltinFile(name);
}

PortFilePtr OpenPortFileForReading(std::string_view name) {
  return OpenPortFile(name, kPortFileRead);
}

uint32_t ReadPortFile(PORT_FILE& file, std::span<uint8_t> buffer) {
  if (buffer.empty() || file.position + buffer.size() > file.size) return 0;
  if (!file.handle) {
    CopyBytes(buffer, file.bytes.subspan(file.position));
  } else if (!ReadFromVolume(file.handle, file.position, buffer)) {
    return 0;
  }
  file.position += buffer.size();
  return static_cast<uint32_t>(buffer.size());
}

EFI_STATUS SeekPortFile(PORT_FILE& file, uint32_t offset, SeekOrigin origin) {
  if (offset > file.size || origin > SeekOrigin::End) return EFI_INVALID_PARAMETER;
  uint64_t position = offset;
  if (origin == SeekOrigin::Current) position += file.position;
  if (origin == SeekOrigin::End) position = file.size + (file.handle ? position : 0);
  // Only a built-in file may be positioned past its end, where every read fails.
  if (file.handle && position > file.size) return EFI_INVALID_PARAMETER;
  file.position = position;
  return EFI_SUCCESS;
}

uint32_t GetPortFileSize(const PORT_FILE& file) { return file.size; }

bool RewindPortFile(PORT_FILE& file) { return !IsError(SeekPortFile(file, 0, SeekOrigin::Start)); }

void ClosePortFile(PORT_FILE* file) {
  if (file && file->handle) file->handle->Close(file->handle);
  delete file;
}

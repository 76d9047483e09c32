#include "pages/storage/volume_files.h"

#include <algorithm>

#include "net/ports.h"
#include "pages/storage/volume_list.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr size_t kUsualInfoSize = 288;
constexpr size_t kNameOffset = offsetof(EFI_FILE_INFO, FileName);

EFI_HANDLE VolumeOf(std::u16string_view path) {
  const uint64_t number = ParseVolumeNumber(path);
  if (number >= gVolumeList.size()) return nullptr;
  FollowVolume(gVolumeList[number]);
  return gVolumeList[number].handle;
}

std::u16string_view PathOnVolume(std::u16string_view path) {
  return path.substr(std::min(path.find(u'\\'), path.size()));
}

FilePtr Open(EFI_HANDLE volume, std::u16string_view path, uint64_t mode) {
  const FilePtr root = OpenRootFolder(volume);
  EFI_FILE_PROTOCOL* file = nullptr;
  if (!root || IsError(root->Open(root.get(), &file, std::u16string(path).c_str(), mode, 0))) {
    return nullptr;
  }
  return FilePtr(file);
}

// Calls `read(&size, buffer)` again when it asks for more room.
template <typename Read>
Buffer ReadRecord(Read read) {
  Buffer record = Buffer::Allocate(kUsualInfoSize);
  size_t size = record.size();
  EFI_STATUS status = read(&size, record.data());
  if (status == EFI_BUFFER_TOO_SMALL && record.Resize(size)) status = read(&size, record.data());
  record.Truncate(IsError(status) ? 0 : size);
  return record;
}

EFI_FILE_INFO FixedPartOf(const Buffer& record) {
  EFI_FILE_INFO info{};
  CopyBytes(WritableBytesOf(info), record.View());
  return info;
}

bool IsDirectory(const EFI_FILE_INFO& info) { return (info.Attribute & EFI_FILE_DIRECTORY) != 0; }

}  // namespace

FilePtr OpenRootFolder(EFI_HANDLE volume) {
  auto* files = volume ? HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume) : nullptr;
  EFI_FILE_PROTOCOL* root = nullptr;
  return FilePtr(files && !IsError(files->OpenVolume(files, &root)) ? root : nullptr);
}

FilePtr OpenVolumeFile(std::u16string_view path, uint64_t mode) {
  FilePtr file = Open(VolumeOf(path), PathOnVolume(path), mode);
  if (file && mode == EFI_FILE_MODE_READ) file->SetPosition(file.get(), 0);
  return file;
}

FilePtr CreateVolumeFile(std::u16string_view path) {
  return CreateVolumeFile(VolumeOf(path), PathOnVolume(path));
}

FilePtr CreateVolumeFile(EFI_HANDLE volume, std::u16string_view pathOnVolume) {
  if (FilePtr earlier = Open(volume, pathOnVolume, kReadWrite)) {
    if (IsDirectory(FixedPartOf(ReadFileInfo(*earlier, EFI_FILE_INFO::kGuid)))) return nullptr;
    EFI_FILE_PROTOCOL* file = earlier.release();
    // A failure to delete is only a warning.
    if (file->Delete(file) != EFI_SUCCESS) return nullptr;
  }
  return Open(volume, pathOnVolume, kReadWrite | EFI_FILE_MODE_CREATE);
}

Buffer ReadFileInfo(EFI_FILE_PROTOCOL& file, const EFI_GUID& type) {
  return ReadRecord([&](size_t* size, void* to) { return file.GetInfo(&file, &type, size, to); });
}

Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file) {
  if (IsError(file.SetPosition(&file, 0))) return {};
  Buffer contents =
      Buffer::Allocate(FixedPartOf(ReadFileInfo(file, EFI_FILE_INFO::kGuid)).FileSize);
  size_t size = contents.size();
  if (!contents || IsError(file.Read(&file, &size, contents.data())) || size != contents.size()) {
    return {};
  }
  return contents;
}

EFI_STATUS WriteWholeFile(EFI_FILE_PROTOCOL& file, ByteView contents) {
  size_t size = contents.size();
  const EFI_STATUS status = file.Write(&file, &size, contents.data());
  if (IsError(status)) return status;
  return size == contents.size() ? file.Flush(&file) : EFI_VOLUME_FULL;
}

EFI_STATUS FillNewFile(FilePtr file, ByteView contents) {
  const EFI_STATUS status = WriteWholeFile(*file, contents);
  if (IsError(status)) {
    EFI_FILE_PROTOCOL* partial = file.release();
    partial->Delete(partial);
  }
  return status;
}

std::optional<DIRECTORY_LISTING> ListDirectoryByExtension(std::u16string_view path,
                                                          std::u16string_view extension,
                                                          std::u16string_view otherExtension) {
  const FilePtr folder = OpenVolumeFile(path, EFI_FILE_MODE_READ);
  if (!folder) return std::nullopt;
  DIRECTORY_LISTING listing;
  for (EFI_STATUS status = EFI_SUCCESS;;) {
    const Buffer record = ReadRecord(
        [&](size_t* size, void* to) { return status = folder->Read(folder.get(), size, to); });
    if (IsError(status)) return std::nullopt;
    if (record.size() <= kNameOffset) break;
    const EFI_FILE_INFO info = FixedPartOf(record);
    std::u16string name = ReadUtf16Field(record.View().subspan(kNameOffset));
    const bool matches =
        name.find(extension) != name.npos || name.find(otherExtension) != name.npos;
    if (IsDirectory(info) ? name != u"." : matches) {
      listing.push_back({std::move(name), IsDirectory(info), info.FileSize, info.ModificationTime});
    }
  }
  return listing;
}

EFI_STATUS WriteDownloadedFile(EFI_HANDLE volume, std::u16string_view name, ByteView contents) {
  FilePtr file = CreateVolumeFile(volume, name);
  return file ? FillNewFile(std::move(file), contents) : EFI_ACCESS_DENIED;
}

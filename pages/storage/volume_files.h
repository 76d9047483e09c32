// Files and folders by paths such as "fs1:\folder\name", on the volumes of gVolumeList.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/file.h"

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};

using FilePtr = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

struct DIRECTORY_ENTRY {
  std::u16string name;
  bool isDirectory;
  uint64_t size;
  EFI_TIME time;  // of the last change
};

using DIRECTORY_LISTING = std::vector<DIRECTORY_ENTRY>;

// All four give null on failure.
FilePtr OpenRootFolder(EFI_HANDLE volume);
FilePtr OpenVolumeFile(std::u16string_view path, uint64_t mode);
// An empty file to write to, in place of any file of that name.
FilePtr CreateVolumeFile(std::u16string_view path);
FilePtr CreateVolumeFile(EFI_HANDLE volume, std::u16string_view pathOnVolume);

// These two give an empty buffer on failure. A file must be read to its end.
Buffer ReadFileInfo(EFI_FILE_PROTOCOL& file, const EFI_GUID& type);
Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file);

// Writes at the file's position. Success means that every byte has reached the drive.
EFI_STATUS WriteWholeFile(EFI_FILE_PROTOCOL& file, ByteView contents);
// The same, and closes the file. One that could not be written whole is deleted.
EFI_STATUS FillNewFile(FilePtr file, ByteView contents);

// The folders but ".", and the files whose name contains either text, in the drive's order.
// Nothing when the folder cannot be read, as when its drive has gone.
std::optional<DIRECTORY_LISTING> ListDirectoryByExtension(std::u16string_view path,
                                                          std::u16string_view extension,
                                                          std::u16string_view otherExtension);

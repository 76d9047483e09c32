// A volume in memory that behaves like FAT behind Simple File System: names keep their case but
// match without it, and a directory lists "." and "..".
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/file.h"
#include "tests/sim/bytes.h"
#include "tests/sim/core/real_time_clock.h"

namespace sim {

class FileSystem : Pinned {
 public:
  explicit FileSystem(const RealTimeClock& rtc);
  ~FileSystem();

  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* Protocol() { return protocol_.Get(); }

  // The test's own access. Paths are from the root, with '\' or '/'; missing directories are made.
  void AddFile(std::u16string_view path, Bytes contents, uint64_t attributes = EFI_FILE_ARCHIVE);
  void AddDirectory(std::u16string_view path);
  std::optional<Bytes> ReadFile(std::u16string_view path);
  // The names in a directory, oldest first.
  std::vector<std::u16string> List(std::u16string_view path = {});
  size_t OpenFiles() const;
  size_t FreeBytes() const;

  std::u16string label = u"ZELT";
  size_t capacity = 64 << 20;  // a write beyond it answers EFI_VOLUME_FULL
  bool writeProtected = false;
  size_t longestWrite = SIZE_MAX;  // a longer write is cut short, and still answers EFI_SUCCESS
  size_t longestRead = SIZE_MAX;
  EFI_STATUS readStatus = EFI_SUCCESS;  // of files, not of directories
  EFI_STATUS writeStatus = EFI_SUCCESS;
  EFI_STATUS flushStatus = EFI_SUCCESS;
  EFI_STATUS mediaStatus = EFI_SUCCESS;  // of opening, reading and writing anything

 private:
  struct Node;
  class File;

  static Node* Walk(Node* from, std::u16string_view path);
  Node* AddNode(Node& directory, std::u16string_view name, uint64_t attributes);
  Node* MakeDirectories(std::u16string_view path);
  EFI_STATUS OpenVolume(EFI_FILE_PROTOCOL** root);

  const RealTimeClock& rtc_;
  std::list<Node> nodes_;  // the root first; deleted ones stay, for those who still have them open
  std::list<File> openFiles_;
  Interface<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL> protocol_;
};

}  // namespace sim

// The board's flash chip is a scratch drive: a label in its first 4 KiB, then the firmware image.
// The host firmware's own flash is never touched.
#pragma once

#include <optional>

#include "platform/runtime/buffer.h"
#include "platform/uefi/block_io.h"

namespace board {

class CFlashChip {
 public:
  static constexpr size_t kSectorSize = 4096;

  // The first drive that has the label.
  static std::optional<CFlashChip> Find();

  uint64_t Capacity() const;
  // Writes whole sectors and reads them back; EFI_CRC_ERROR when they differ.
  EFI_STATUS Program(uint64_t offset, ByteView data);

 private:
  explicit CFlashChip(EFI_BLOCK_IO_PROTOCOL& drive) : drive_(&drive) {}

  EFI_BLOCK_IO_PROTOCOL* drive_;
};

}  // namespace board

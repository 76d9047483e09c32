#include "board/flash/flash_chip.h"

#include <string_view>

#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr std::string_view kLabel = "ZELT FLASH CHIP\n";

// Empty when the drive fails.
Buffer ReadBytes(EFI_BLOCK_IO_PROTOCOL& drive, uint64_t offset, size_t size) {
  const EFI_BLOCK_IO_MEDIA& media = *drive.Media;
  Buffer bytes = Buffer::Allocate(size);
  if (!bytes || IsError(drive.ReadBlocks(&drive, media.MediaId, offset / media.BlockSize, size,
                                         bytes.data()))) {
    return {};
  }
  return bytes;
}

bool IsChip(EFI_BLOCK_IO_PROTOCOL& drive) {
  const EFI_BLOCK_IO_MEDIA& media = *drive.Media;
  if (!media.MediaPresent || media.LogicalPartition || media.BlockSize == 0) return false;
  const Buffer sector = ReadBytes(drive, 0, CFlashChip::kSectorSize);
  return sector && SameBytes(sector.View().first(kLabel.size()), BytesOfRange(kLabel));
}

}  // namespace

std::optional<CFlashChip> CFlashChip::Find() {
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    auto& drive = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
    if (IsChip(drive)) return CFlashChip(drive);
  }
  return std::nullopt;
}

uint64_t CFlashChip::Capacity() const {
  return (drive_->Media->LastBlock + 1) * drive_->Media->BlockSize - kSectorSize;
}

EFI_STATUS CFlashChip::Program(uint64_t offset, ByteView data) {
  const EFI_BLOCK_IO_MEDIA& media = *drive_->Media;
  offset += kSectorSize;
  EFI_STATUS status = drive_->WriteBlocks(drive_, media.MediaId, offset / media.BlockSize,
                                          data.size(), data.data());
  if (!IsError(status)) status = drive_->FlushBlocks(drive_);
  if (IsError(status)) return status;
  return SameBytes(ReadBytes(*drive_, offset, data.size()).View(), data) ? EFI_SUCCESS
                                                                         : EFI_CRC_ERROR;
}

}  // namespace board

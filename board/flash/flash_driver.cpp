#include "board/flash/flash_driver.h"

#include <algorithm>

#include "board/debug_log.h"
#include "board/flash/firmware_image.h"
#include "board/flash/flash_chip.h"
#include "platform/protocols/board_identity.h"
#include "platform/protocols/firmware_capsule.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr size_t kBlockSize = 16 * CFlashChip::kSectorSize;
constexpr uint32_t kDone = 0;
constexpr uint32_t kFailed = 1;

// Published by the running firmware. The driver in an update file may be built for any board.
struct RunningFirmwareProtocol {
  static constexpr EFI_GUID kGuid = "24E58A6D-CAAA-4044-92EA-BA7455F85DA6"_guid;

  FIRMWARE_IDENTITY identity;
};

FIRMWARE_IDENTITY gIdentity;
uint32_t gMode;
uint32_t gBlocksLeft;
std::string gErrorText;

FLASH_INFO_BLOCK gInfo{.majorVersion = gIdentity.majorVersion,
                       .minorVersion = gIdentity.minorVersion,
                       .buildDate = gIdentity.buildDate,
                       .mode = &gMode,
                       .progress = &gBlocksLeft,
                       .model = gIdentity.model,
                       .errorText = ""};

uint32_t Fail(std::string reason) {
  Log("flash: failed: %a", reason);
  gErrorText = std::move(reason);
  gInfo.errorText = gErrorText.c_str();
  return kFailed;
}

uint32_t CountBlocks(ByteView image) { return (image.size() + kBlockSize - 1) / kBlockSize; }

// Takes the image's identity over when it is one for this board.
std::optional<ByteView> Accept(const void* file) {
  const std::optional<FIRMWARE_IMAGE> image = ParseFirmwareImage(ReadHandedOverFile(file));
  const auto* running = LocateProtocol<RunningFirmwareProtocol>();
  if (!image) {
    Fail("The image is damaged.");
  } else if (!running || std::string_view(image->identity.model) != running->identity.model) {
    Fail("The image is for another board.");
  } else {
    gIdentity = image->identity;
    gBlocksLeft = CountBlocks(image->bytes);
    return image->bytes;
  }
  return std::nullopt;
}

uint32_t Validate(const void* file, void (*)(), uint32_t) { return Accept(file) ? kDone : kFailed; }

uint32_t Write(const void* file, void (*onProgress)(), uint32_t flags) {
  Log("flash: writing with mode %x, flags %u", gMode, flags);
  const std::optional<ByteView> image = Accept(file);
  if (!image) return kFailed;
  std::optional<CFlashChip> chip = CFlashChip::Find();
  if (!chip) return Fail("The flash chip does not answer.");
  if (image->size() > chip->Capacity()) return Fail("The image does not fit the flash chip.");

  for (size_t offset = 0; offset < image->size(); offset += kBlockSize) {
    const ByteView block = image->subspan(offset, std::min(kBlockSize, image->size() - offset));
    if (const EFI_STATUS status = chip->Program(offset, block); IsError(status)) {
      return Fail(AsciiPrint("The block at 0x%X could not be written: %r.", offset, status));
    }
    --gBlocksLeft;
    if (onProgress) onProgress();
  }
  Log("flash: wrote version %a%a", gIdentity.majorVersion, gIdentity.minorVersion);
  return kDone;
}

FlashProtocol gProtocol{0, &gInfo, Write, Validate};

EFI_STATUS InstallFlashProtocol() {
  if (const auto* running = LocateProtocol<RunningFirmwareProtocol>()) {
    gIdentity = running->identity;
  }
  return InstallProtocol(&gProtocol);
}

}  // namespace

EFI_STATUS StartResidentFlashDriver() {
  static RunningFirmwareProtocol running;
  FIRMWARE_IDENTITY& identity = running.identity;
  CopyBytes(WritableBytesOf(identity.model), BytesOf(kBoardName));
  CopyBytes(WritableBytesOf(identity.majorVersion), BytesOf(kFirmwareMajorVersion));
  CopyBytes(WritableBytesOf(identity.minorVersion), BytesOf(kFirmwareMinorVersion));
  CopyBytes(WritableBytesOf(identity.buildDate), BytesOf(kFirmwareBuildDate));
  const EFI_STATUS status = InstallProtocol(&running);
  return IsError(status) ? status : InstallFlashProtocol();
}

EFI_STATUS FlashDriverEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  Log("flash: driver of the update file started");
  return InstallFlashProtocol();
}

}  // namespace board

#include "board/flash/firmware_image.h"

#include <string_view>

#include "board/flash/flash_chip.h"
#include "platform/protocols/flash.h"
#include "platform/runtime/byte_reader.h"

namespace board {
namespace {

constexpr std::string_view kSignature = "ZELT-FW1";
constexpr size_t kLargestImage = 32 << 20;

template <typename T>
T Load(const uint8_t* at) {
  return ReadAt<T>({at, sizeof(T)}, 0);
}

template <size_t N>
bool IsTerminated(const char (&text)[N]) {
  return text[N - 1] == '\0';
}

bool IsSound(const FIRMWARE_IMAGE_HEADER& header) {
  const ByteView digested = BytesOf(header).first(offsetof(FIRMWARE_IMAGE_HEADER, headerDigest));
  const FIRMWARE_IDENTITY& identity = header.identity;
  return SameBytes(BytesOf(header.signature), BytesOfRange(kSignature)) &&
         Sha256(digested) == header.headerDigest && header.imageSize != 0 &&
         header.imageSize % CFlashChip::kSectorSize == 0 && header.imageSize <= kLargestImage &&
         IsTerminated(identity.model) && IsTerminated(identity.majorVersion) &&
         IsTerminated(identity.minorVersion) && IsTerminated(identity.buildDate);
}

}  // namespace

std::optional<FIRMWARE_IMAGE> ParseFirmwareImage(const void* file) {
  const auto* start = static_cast<const uint8_t*>(file);
  size_t room = kLargestImage;
  if (const auto capsule = Load<EFI_CAPSULE_HEADER>(start);
      capsule.CapsuleGuid == FIRMWARE_IMAGE_CAPSULE_GUID) {
    const size_t offset = Load<FIRMWARE_CAPSULE_HEADER>(start).imageOffset;
    if (offset + sizeof(FIRMWARE_IMAGE_HEADER) > capsule.CapsuleImageSize) return std::nullopt;
    start += offset;
    room = capsule.CapsuleImageSize - offset;
  }
  const auto header = Load<FIRMWARE_IMAGE_HEADER>(start);
  if (!IsSound(header) || header.imageSize > room) return std::nullopt;
  const ByteView bytes(start, header.imageSize);
  if (Sha256(bytes.subspan(CFlashChip::kSectorSize)) != header.contentsDigest) return std::nullopt;
  return FIRMWARE_IMAGE{header.identity, bytes};
}

}  // namespace board

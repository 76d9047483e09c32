#include "board/flash/firmware_image.h"

#include <string_view>

#include "board/flash/flash_chip.h"
#include "platform/protocols/firmware_capsule.h"
#include "platform/runtime/byte_reader.h"

namespace board {
namespace {

constexpr std::string_view kSignature = "ZELT-FW1";
constexpr size_t kLargestImage = 32 << 20;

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

std::optional<FIRMWARE_IMAGE> ParseFirmwareImage(ByteView file) {
  const ByteView image = SkipCapsuleHeader(file);
  const auto header = ReadAt<FIRMWARE_IMAGE_HEADER>(image, 0);
  if (image.size() < sizeof(header) || !IsSound(header) || header.imageSize > image.size()) {
    return std::nullopt;
  }
  const ByteView bytes = image.first(header.imageSize);
  if (Sha256(bytes.subspan(CFlashChip::kSectorSize)) != header.contentsDigest) return std::nullopt;
  return FIRMWARE_IMAGE{header.identity, bytes};
}

}  // namespace board

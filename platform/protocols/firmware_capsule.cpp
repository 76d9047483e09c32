#include "platform/protocols/firmware_capsule.h"

#include "platform/runtime/byte_reader.h"

namespace {

// The header that setup puts in front of a bare file, rounded up so that the image stays aligned.
constexpr uint32_t kFramingHeaderSize = 32;
static_assert(kFramingHeaderSize >= sizeof(FIRMWARE_CAPSULE_HEADER));

}  // namespace

bool HasCapsuleHeader(ByteView file) {
  const auto header = ReadAt<FIRMWARE_CAPSULE_HEADER>(file, 0);
  const EFI_CAPSULE_HEADER capsule = header.capsule;
  return file.size() >= sizeof(header) && capsule.CapsuleGuid == FIRMWARE_IMAGE_CAPSULE_GUID &&
         capsule.CapsuleImageSize == file.size();
}

ByteView SkipCapsuleHeader(ByteView file) {
  if (!HasCapsuleHeader(file)) return file;
  const size_t offset = ReadAt<FIRMWARE_CAPSULE_HEADER>(file, 0).imageOffset;
  return offset <= file.size() ? file.subspan(offset) : ByteView();
}

CFlashHandover::CFlashHandover(ByteView file) {
  if (HasCapsuleHeader(file)) {
    bytes_ = file;
    return;
  }
  if (file.size() > UINT32_MAX - kFramingHeaderSize) return;
  framed_ = Buffer::Allocate(kFramingHeaderSize + file.size());
  if (!framed_) return;
  const auto size = static_cast<uint32_t>(framed_.size());
  const FIRMWARE_CAPSULE_HEADER header{{FIRMWARE_IMAGE_CAPSULE_GUID, kFramingHeaderSize, 0, size},
                                       kFramingHeaderSize};
  WriteAt(framed_.Span(), 0, header);
  CopyBytes(framed_.Span().subspan(kFramingHeaderSize), file);
  bytes_ = framed_.View();
}

ByteView ReadHandedOverFile(const void* image) {
  if (!image) return {};
  const auto* start = static_cast<const uint8_t*>(image);
  const auto header = ReadAt<FIRMWARE_CAPSULE_HEADER>({start, sizeof(FIRMWARE_CAPSULE_HEADER)}, 0);
  const EFI_CAPSULE_HEADER capsule = header.capsule;
  if (capsule.CapsuleGuid != FIRMWARE_IMAGE_CAPSULE_GUID ||
      capsule.CapsuleImageSize < sizeof(header)) {
    return {};
  }
  const ByteView file(start, capsule.CapsuleImageSize);
  return HasCapsuleHeader(file) ? file : ByteView();
}

#include "post/logo/image_decoders.h"

#include <algorithm>

#include "platform/gfx/codecs/bmp_reader.h"
#include "platform/gfx/codecs/jpeg_scan.h"

namespace {

EFI_STATUS ObtainBuffer(BLT_IMAGE& blt, uint32_t width, uint32_t height, uint64_t pixelCount) {
  blt.width = blt.rowLength = width;
  blt.height = height;
  blt.bufferSize = pixelCount * sizeof(uint32_t);
  if (blt.pixels) return blt.pixels.size() < blt.bufferSize ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
  blt.pixels = Buffer::Allocate(blt.bufferSize);
  return blt.pixels.size() < blt.bufferSize ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ConvertBmpToBlt(std::span<const uint8_t> image, BLT_IMAGE& blt) {
  const auto bmp = ParseBmp(image);
  if (!bmp) return EFI_UNSUPPORTED;
  const EFI_STATUS status =
      ObtainBuffer(blt, bmp->width, bmp->height, uint64_t{bmp->width} * bmp->height);
  if (!IsError(status)) DecodeBmp(*bmp, blt.pixels.As<uint32_t>());
  return status;
}

EFI_STATUS ConvertJpegToBlt(std::span<const uint8_t> image, BLT_IMAGE& blt) {
  constexpr uint32_t kRowAlignment = 16;
  const auto jpeg = VerifyJpegMarkers(image);
  if (!jpeg) return EFI_UNSUPPORTED;
  const bool callersBuffer = !blt.pixels.empty();
  const EFI_STATUS status = ObtainBuffer(blt, jpeg->width, jpeg->height, jpeg->PaddedPixelCount());
  if (IsError(status)) return status;
  if (callersBuffer) std::fill_n(blt.pixels.data(), blt.bufferSize, 0);
  if (!DecodeJpegImage(*jpeg, blt.pixels.As<uint32_t>())) return EFI_UNSUPPORTED;

  if (jpeg->width % kRowAlignment != 0) {
    blt.bufferSize = size_t{jpeg->width} * jpeg->height * sizeof(uint32_t);
    blt.pixels.Truncate(blt.bufferSize);
  }
  return EFI_SUCCESS;
}

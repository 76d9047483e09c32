// Logo images to BLT pixels. The images are not trusted: nothing outside them is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

struct BLT_IMAGE {
  // EFI_GRAPHICS_OUTPUT_BLT_PIXELs, top row first. Leave it empty to have it allocated. One that
  // the caller provides is used if it has `bufferSize` bytes, else the result is
  // EFI_BUFFER_TOO_SMALL.
  Buffer pixels;
  size_t bufferSize = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // Pixels per row of the buffer; the width after a success.
  uint32_t rowLength = 0;
};

// Uncompressed, with 1, 4, 8, 24 or 32 bits a pixel; anything else, a file that is cut short or one
// of 2^30 pixels or more is EFI_UNSUPPORTED. An image without pixels succeeds with an empty buffer.
EFI_STATUS ConvertBmpToBlt(std::span<const uint8_t> image, BLT_IMAGE& blt);

// Baseline, three components, 4:4:4 or 4:2:0; anything else is EFI_UNSUPPORTED. The buffer needs
// room for both sides rounded up to multiples of 16.
EFI_STATUS ConvertJpegToBlt(std::span<const uint8_t> image, BLT_IMAGE& blt);

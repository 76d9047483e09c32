// Uncompressed BMP files, for the logo and for the toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/runtime/buffer.h"

struct BMP_IMAGE {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerPixel = 0;
  // Runs on to the end of the file.
  ByteView colorTable;
  // Bottom row first; holds every row.
  ByteView rows;
};

// Refuses a file that is compressed, cut short, too large or of another depth than 1, 4, 8, 24 or
// 32 bits. The depth of an image without pixels does not matter.
std::optional<BMP_IMAGE> ParseBmp(ByteView file);

// Sets red, green and blue of width x height pixels, top row first. Their top bytes are kept.
void DecodeBmp(const BMP_IMAGE& image, std::span<uint32_t> pixels);

/*
 * Finds the pixel rows and the colour table of a BMP file, and turns them into 32-bit pixels in a
 * second step. ParseBmp does the size checks and copies no pixel data: its result refers to the
 * file's bytes, which must stay alive until DecodeBmp is done. DecodeBmp relies on those checks
 * and indexes the rows without testing again.
 */
#include "platform/gfx/codecs/bmp_reader.h"

#include <algorithm>
#include <array>

#include "platform/gfx/color.h"
#include "platform/gfx/image_decoder.h"
#include "platform/runtime/byte_reader.h"

namespace {

// As much of the two headers as is needed.
struct [[gnu::packed]] BMP_HEADER {
  uint16_t signature;
  uint32_t fileSize;
  uint32_t reserved;
  uint32_t pixelOffset;
  uint32_t infoSize;
  uint32_t width;
  // Read as unsigned, so a negative height becomes 2^31 or more and fails the pixel limit unless
  // the width is 0.
  uint32_t height;
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;
};
// The second header starts at byte 14, which only a packed struct can match.
static_assert(offsetof(BMP_HEADER, infoSize) == 14 && offsetof(BMP_HEADER, compression) == 30);

constexpr uint16_t kSignature = 'B' | 'M' << 8;
constexpr uint32_t kShortestInfoSize = 40;
constexpr uint16_t kMaxIndexedDepth = 8;

using Palette = std::array<uint32_t, 1 << kMaxIndexedDepth>;

bool IsSupportedDepth(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Counts in 64 bits, so no width overflows. Five pixels of 24 bits take 15 bytes, and RowStride
// makes that 16.
uint64_t RowDataSize(const BMP_IMAGE& image) {
  return (uint64_t{image.width} * image.bitsPerPixel + 7) / 8;
}

uint64_t RowStride(const BMP_IMAGE& image) { return (RowDataSize(image) + 3) / 4 * 4; }

// The color must have a zero top byte, because it is merged by OR.
void SetColor(uint32_t& pixel, uint32_t color) { pixel = (pixel & kAlphaMask) | color; }

// Entries beyond the end of the file are black.
Palette ReadPalette(ByteView colorTable) {
  Palette palette;
  ByteReader in(colorTable);
  for (uint32_t& entry : palette) entry = in.U32() & ~kAlphaMask;
  return palette;
}

void DecodeIndexedRow(const uint8_t* in, uint32_t depth, const Palette& palette,
                      std::span<uint32_t> row) {
  const uint32_t indexMask = (1u << depth) - 1;
  size_t bit = 0;
  for (uint32_t& pixel : row) {
    // The leftmost pixel sits in the highest bits. At depth 4 the first pixel shifts by 4 and the
    // second by 0.
    SetColor(pixel, palette[in[bit / 8] >> (8 - depth - bit % 8) & indexMask]);
    bit += depth;
  }
}

void DecodeTrueColorRow(const uint8_t* in, uint32_t bytesPerPixel, std::span<uint32_t> row) {
  for (uint32_t& pixel : row) {
    // The file stores blue, green, red; a fourth byte is skipped.
    SetColor(pixel, MakeArgb(0, in[2], in[1], in[0]));
    in += bytesPerPixel;
  }
}

}  // namespace

std::optional<BMP_IMAGE> ParseBmp(ByteView file) {
  ByteReader in(file);
  const auto header = in.Read<BMP_HEADER>();
  if (!in.Ok() || header.signature != kSignature || header.compression != 0) return std::nullopt;

  BMP_IMAGE image{header.width, header.height, header.bitsPerPixel};
  const uint64_t pixelCount = uint64_t{image.width} * image.height;
  // Returns before the row arithmetic, where height - 1 would wrap for a height of 0.
  if (pixelCount == 0) return image;
  if (pixelCount >= kImagePixelLimit || !IsSupportedDepth(image.bitsPerPixel)) return std::nullopt;

  // Some writers leave out the padding of the last row.
  in.Seek(header.pixelOffset);
  image.rows = in.Bytes(RowStride(image) * (image.height - 1) + RowDataSize(image));
  if (image.bitsPerPixel <= kMaxIndexedDepth) {
    // The colour table follows the info header. A stated size below 40 counts as 40, so the table
    // starts at byte 54 or later.
    in.Seek(offsetof(BMP_HEADER, infoSize) +
            std::max(uint32_t{header.infoSize}, kShortestInfoSize));
    image.colorTable = in.Rest();
  }
  return in.Ok() ? std::optional(image) : std::nullopt;
}

void DecodeBmp(const BMP_IMAGE& image, std::span<uint32_t> pixels) {
  if (image.rows.empty()) return;
  const Palette palette = ReadPalette(image.colorTable);
  for (size_t stored = 0; stored < image.height; ++stored) {
    const uint8_t* const in = &image.rows[stored * RowStride(image)];
    // Turns the image over: of three rows, stored row 0 becomes row 2.
    const auto row = pixels.subspan((image.height - 1 - stored) * image.width, image.width);
    if (image.bitsPerPixel <= kMaxIndexedDepth) {
      DecodeIndexedRow(in, image.bitsPerPixel, palette, row);
    } else {
      DecodeTrueColorRow(in, image.bitsPerPixel / 8, row);
    }
  }
}

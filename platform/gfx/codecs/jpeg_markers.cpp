/*
 * Walks the segments of a JPEG file from the start of the image to the start of the scan and
 * gathers what decoding needs. Each segment gets a reader of its own that ends with the segment,
 * so a loader cannot run into the next one. The loaders refuse repeated tables, and the final
 * checks in VerifyJpegMarkers refuse missing ones, so the scan decoder can use the tables without
 * testing them.
 */
#include "platform/gfx/codecs/jpeg_markers.h"

#include "platform/gfx/image_decoder.h"
#include "platform/runtime/byte_reader.h"

namespace {

enum Marker : uint8_t {
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantizationTables = 0xDB,
  kRestartInterval = 0xDD,
  kFirstApplication = 0xE0,
  kComment = 0xFE,
};

constexpr uint8_t kComponentCount = 3;
constexpr uint8_t kSampling1x1 = 0x11;
constexpr uint8_t kSampling2x2 = 0x22;
constexpr uint8_t kAcTableClass = 0x10;
constexpr uint32_t kLargestMcuSide = 16;

JPEG_COMPONENT_TABLES* TablesNumbered(JPEG_IMAGE& image, uint8_t number) {
  if (number > 1) return nullptr;
  return number == 0 ? &image.luma : &image.chroma;
}

// Annex C.
JPEG_HUFFMAN_TABLE BuildHuffmanTable(ByteReader& in) {
  JPEG_HUFFMAN_TABLE table;
  const ByteView counts = in.Bytes(kJpegMaxCodeLength);
  uint32_t code = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    table.lengths[i] = {code, in.Bytes(counts[i])};
    code = (code + counts[i]) * 2;
  }
  return table;
}

bool LoadHuffmanTables(ByteReader& in, JPEG_IMAGE& image) {
  while (!in.AtEnd()) {
    const uint8_t id = in.U8();
    // Only the class bit is removed, so other stray bits leave a number above 1. An id of 0x11 is
    // the AC table for chroma; 0x20 is refused.
    JPEG_COMPONENT_TABLES* const tables = TablesNumbered(image, id & ~kAcTableClass);
    if (!tables) return false;
    auto& table = id & kAcTableClass ? tables->ac : tables->dc;
    if (table) return false;
    table = BuildHuffmanTable(in);
  }
  return true;
}

bool LoadQuantizationTables(ByteReader& in, JPEG_IMAGE& image) {
  while (!in.AtEnd()) {
    // The whole byte is taken as the number. Tables with 16-bit factors have a high bit set there
    // and are refused.
    JPEG_COMPONENT_TABLES* const tables = TablesNumbered(image, in.U8());
    if (!tables || !tables->quantization.empty()) return false;
    tables->quantization = in.Bytes(kJpegBlockSize);
  }
  return true;
}

bool LoadFrameHeader(ByteReader& in, JPEG_IMAGE& image) {
  in.Skip(1);  // precision
  image.height = in.U16Be();
  image.width = in.U16Be();
  if (in.U8() != kComponentCount) return false;

  struct Component {
    uint8_t id, sampling, quantizationTable;
  };
  // Position alone decides which component is luma, Cb or Cr.
  const auto [luma, cb, cr] = in.Read<std::array<Component, kComponentCount>>();
  // Leaving 0 behind also records that a frame header was seen; VerifyJpegMarkers tests for that.
  image.lumaBlocksPerSide = luma.sampling == kSampling2x2 ? 2 : 1;
  return (luma.sampling == kSampling1x1 || luma.sampling == kSampling2x2) &&
         cb.sampling == kSampling1x1 && cr.sampling == kSampling1x1;
}

bool LoadSegment(uint8_t marker, ByteReader& in, JPEG_IMAGE& image) {
  constexpr char kJfifMark[] = "JFIF";
  switch (marker) {
    case kBaselineFrame: return LoadFrameHeader(in, image);
    case kHuffmanTables: return LoadHuffmanTables(in, image);
    case kQuantizationTables: return LoadQuantizationTables(in, image);
    case kStartOfScan: return in.U8() == kComponentCount;
    case kRestartInterval: image.restartInterval = in.U16Be(); return true;
    case kFirstApplication:
      // The length is tested first so that a short segment does not put the reader into failure.
      // The mark includes its closing zero, five bytes in all, and a later segment without it does
      // not clear the flag.
      image.isJfif |= in.Remaining() >= sizeof(kJfifMark) &&
                      SameBytes(in.Bytes(sizeof(kJfifMark)), BytesOf(kJfifMark));
      return true;
    default:
      // Other application data and comments are passed over unread. Remaining markers, such as the
      // progressive frame 0xC2, refuse the file.
      return IsJpegRestartMarker(marker) || (marker > kFirstApplication && marker <= kComment);
  }
}

bool IsComplete(const JPEG_COMPONENT_TABLES& tables) {
  return !tables.quantization.empty() && tables.dc && tables.ac;
}

// Every block takes two bits or more, so a short file cannot ask for a huge buffer.
bool HasDataForItsSize(const JPEG_IMAGE& image) {
  // Two bits for each block make at most four blocks of 64 pixels in a byte. An image of 1000 x
  // 1000 therefore needs at least 3907 bytes.
  constexpr uint64_t kMostPixelsPerByte = 4 * kJpegBlockSize;
  return uint64_t{image.width} * image.height <= image.entropyData.size() * kMostPixelsPerByte;
}

}  // namespace

uint64_t JPEG_IMAGE::PaddedPixelCount() const {
  const auto padded = [](uint64_t side) {
    // A side of 17 becomes 32.
    return (side + kLargestMcuSide - 1) / kLargestMcuSide * kLargestMcuSide;
  };
  return padded(width) * padded(height);
}

std::optional<JPEG_IMAGE> VerifyJpegMarkers(ByteView file) {
  ByteReader in(file);
  if (in.U8() != kJpegMarkerPrefix || in.U8() != kStartOfImage) return std::nullopt;

  JPEG_IMAGE image;
  for (uint8_t marker = kStartOfImage; marker != kStartOfScan;) {
    if (in.U8() != kJpegMarkerPrefix) return std::nullopt;
    marker = in.U8();
    // This marker has no length field, so it must be skipped before one is read.
    if (marker == kStartOfImage) continue;
    const uint16_t length = in.U16Be();
    // The length counts its own two bytes; a smaller value would wrap in the subtraction below.
    if (marker == kEndOfImage || length < sizeof(length)) return std::nullopt;
    ByteReader segment(in.Bytes(length - sizeof(length)));
    if (!in.Ok() || !LoadSegment(marker, segment, image) || !segment.Ok()) return std::nullopt;
  }
  image.entropyData = in.Rest();

  const bool decodable = image.lumaBlocksPerSide != 0 && IsComplete(image.luma) &&
                         IsComplete(image.chroma) && image.PaddedPixelCount() < kImagePixelLimit &&
                         HasDataForItsSize(image);
  return decodable ? std::optional(image) : std::nullopt;
}

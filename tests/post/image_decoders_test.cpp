#include "post/logo/image_decoders.h"

#include "tests/platform/gfx/image_files.h"
#include "tests/sim/fixture.h"

namespace images {
namespace {

using LogoDecoder = sim::FirmwareTest;
using Pixels = std::vector<uint32_t>;

constexpr uint8_t kFrame = 0xC0, kHuffman = 0xC4, kScan = 0xDA, kQuantization = 0xDB;

Pixels PixelsOf(const BLT_IMAGE& blt) {
  const auto pixels = blt.pixels.As<uint32_t>().first(blt.rowLength * blt.height);
  return {pixels.begin(), pixels.end()};
}

Pixels DecodeJpeg(const Bytes& file) {
  BLT_IMAGE blt;
  EXPECT_EQ(ConvertJpegToBlt(file, blt), EFI_SUCCESS);
  return PixelsOf(blt);
}

TEST_F(LogoDecoder, BmpOfEveryDepthComesOutTopRowFirst) {
  constexpr uint32_t a = 0x010203, b = 0x040506;
  const Pixels palette{a | 0xFF000000, b};
  const Pixels expected{b, b, a, a, b, a};
  const std::pair<const char*, Bytes> cases[] = {
      {"1", Bmp(3, 2, 1, {0b010'11111, 9, 9, 9, 0b110'11111, 9, 9, 9}, palette)},
      {"4", Bmp(3, 2, 4, {0x01, 0x0F, 9, 9, 0x11, 0x0F, 9, 9}, palette)},
      {"8", Bmp(3, 2, 8, {0, 1, 0, 9, 1, 1, 0, 9}, palette)},
      {"8, long header", Bmp(3, 2, 8, {0, 1, 0, 9, 1, 1, 0, 9}, palette, 124)},
      {"24", Bmp(3, 2, 24, {3, 2, 1, 6, 5, 4, 3, 2, 1, 9, 9, 9, 6, 5, 4, 6, 5, 4, 3, 2, 1})},
      {"32",
       Bmp(3, 2, 32, {3, 2, 1, 9, 6, 5, 4, 9, 3, 2, 1, 9, 6, 5, 4, 9, 6, 5, 4, 9, 3, 2, 1, 9})},
  };
  for (const auto& [depth, file] : cases) {
    BLT_IMAGE blt;
    ASSERT_EQ(ConvertBmpToBlt(file, blt), EFI_SUCCESS) << depth;
    EXPECT_EQ(PixelsOf(blt), expected) << depth;
  }
}

TEST_F(LogoDecoder, BmpMustHoldWhatItsHeaderPromises) {
  const auto patched = [](size_t offset, uint32_t value) {
    Bytes file = Bmp(1, 1, 8, Bytes(4), {0});
    WriteAt(file, offset, value);
    return file;
  };
  const std::pair<const char*, Bytes> cases[] = {
      {"signature", patched(0, 'B')},
      {"pixel offset", patched(10, 0xFFFFFFFF)},
      {"header size", patched(14, 0xFFFFFFFA)},
      {"negative height", patched(22, 0xFFFFFFFF)},
      {"compression", patched(30, 1)},
      {"depth", Bmp(1, 1, 16, Bytes(4))},
      {"rows cut short", Bmp(5, 2, 24, Bytes(30))},
      {"no header", Text("BM")},
  };
  for (const auto& [fault, file] : cases) {
    BLT_IMAGE blt;
    EXPECT_EQ(ConvertBmpToBlt(file, blt), EFI_UNSUPPORTED) << fault;
  }
  BLT_IMAGE empty;
  EXPECT_EQ(ConvertBmpToBlt(Bmp(0, 0, 7, {}), empty), EFI_SUCCESS);
  EXPECT_TRUE(empty.pixels.empty());
}

TEST_F(LogoDecoder, BufferIsTheCallersOrAllocated) {
  const Bytes file = Jpeg(100, 75);
  BLT_IMAGE blt{.pixels = Buffer::Allocate(112 * 80 * 4 - 4)};
  EXPECT_EQ(ConvertJpegToBlt(file, blt), EFI_BUFFER_TOO_SMALL);
  EXPECT_THAT(blt, testing::FieldsAre(testing::_, 112 * 80 * 4, 100, 75, testing::_));

  blt.pixels = Buffer::Copy(Bytes(blt.bufferSize, 0xEE));
  EXPECT_EQ(ConvertJpegToBlt(file, blt), EFI_SUCCESS);
  EXPECT_THAT(blt, testing::FieldsAre(testing::_, 100 * 75 * 4, 100, 75, 100));
  EXPECT_EQ(PixelsOf(blt), DecodeJpeg(file));

  machine.pool.FailAfter(0);
  BLT_IMAGE none;
  EXPECT_EQ(ConvertJpegToBlt(file, none), EFI_OUT_OF_RESOURCES);
}

// Errors are per channel, of 255. Our transform truncates at every step, by up to 8 in a busy
// block, and the colour conversion multiplies that; hence the rare large ones at hard edges.
TEST_F(LogoDecoder, JpegAgreesWithDjpeg) {
  constexpr int kLargestError = 32;
  constexpr double kMeanError = 2;
  for (const char* options : {"-sample 1x1", "-sample 2x2", "-quality 100 -sample 1x1",
                              "-quality 30 -optimize", "-restart 1", "-sample 1x1 -restart 3B"}) {
    for (const auto& [width, height] : {std::pair{100u, 75u}, std::pair{64u, 40u}}) {
      SCOPED_TRACE(options);
      const Bytes file = Jpeg(width, height, options);
      const Pixels ours = DecodeJpeg(file);
      const Pixels theirs = ReferencePixels(file, width * height);
      ASSERT_EQ(ours.size(), theirs.size());
      int largest = 0;
      double sum = 0;
      const ByteView ourBytes = BytesOfRange(ours);
      const ByteView theirBytes = BytesOfRange(theirs);
      for (size_t i = 0; i < ourBytes.size(); ++i) {
        const int error = std::abs(ourBytes[i] - theirBytes[i]);
        largest = std::max(largest, error);
        sum += error;
      }
      EXPECT_LE(largest, kLargestError);
      EXPECT_LE(sum / (3.0 * ours.size()), kMeanError);
    }
  }
}

TEST_F(LogoDecoder, JpegSegmentsMayBePackedOrAddedTo) {
  const Bytes file = Jpeg(32, 24);
  Bytes packed = file;
  for (const auto& [marker, count] : {std::pair{kQuantization, 2}, std::pair{kHuffman, 4}}) {
    Bytes tables;
    for (int i = 0; i < count; ++i) tables = tables + TakeSegment(packed, marker);
    packed = WithSegment(packed, marker, tables);
  }
  const Pixels expected = DecodeJpeg(file);
  EXPECT_EQ(DecodeJpeg(packed), expected);
  EXPECT_EQ(DecodeJpeg(WithSegment(file, 0xFE, {0xFF, 0xD9})), expected);
  EXPECT_EQ(DecodeJpeg(WithoutSegment(file, 0xE0)), expected);
}

TEST_F(LogoDecoder, JpegThatWouldComeOutWrongIsRefused) {
  const Bytes file = Jpeg(32, 24);
  DecodeJpeg(file);  // its tables must not stand in for the missing ones
  const std::pair<const char*, Bytes> cases[] = {
      {"progressive", Jpeg(32, 24, "-progressive")},
      {"grey", Jpeg(32, 24, "-grayscale")},
      {"4:2:2", Jpeg(32, 24, "-sample 2x1")},
      {"16-bit tables", Jpeg(32, 24, "-quality 1")},
      {"no frame", WithoutSegment(file, kFrame)},
      {"one quantization table", WithoutSegment(file, kQuantization)},
      {"three quantization tables", WithSegment(file, kQuantization, Bytes(65, 2))},
      {"table longer than its segment",
       WithSegment(WithoutSegment(file, kQuantization), kQuantization, Bytes(64))},
      {"three Huffman tables", WithoutSegment(file, kHuffman)},
      {"end before the scan", Bytes{0xFF, 0xD8, 0xFF, 0xD9} + file},
      {"scan cut short", Bytes(file.begin(), file.begin() + FindSegment(file, kScan) + 40)},
  };
  for (const auto& [fault, damaged] : cases) {
    BLT_IMAGE blt;
    EXPECT_EQ(ConvertJpegToBlt(damaged, blt), EFI_UNSUPPORTED) << fault;
  }
}

}  // namespace
}  // namespace images

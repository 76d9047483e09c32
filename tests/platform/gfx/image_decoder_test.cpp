/*
 * Builds small PNG, BMP and JPEG files in memory and checks what the decoders make of them. Png
 * assembles a file from Chunk and BigEndian, Decode runs it through DecodeImage, and PixelsOf
 * flattens the bitmap for comparison. A refused file gives a null bitmap and thus no pixels.
 */
#include "platform/gfx/image_decoder.h"

#include <gmock/gmock.h>

#include "tests/platform/gfx/image_files.h"

namespace images {
namespace {

using testing::ElementsAreArray;

Bytes BigEndian(uint32_t value) {
  Bytes bytes(4);
  WriteAt(bytes, 0, __builtin_bswap32(value));
  return bytes;
}

Bytes Chunk(std::string_view type, const Bytes& data) {
  const Bytes body = Text(type) + data;
  // A bitwise CRC-32 over the type and the data. The length in front is not part of it.
  uint32_t crc = ~0u;
  for (const uint8_t byte : body) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
  }
  return BigEndian(data.size()) + body + BigEndian(~crc);
}

// Two pixels side by side. `lines` is the filtered image data, which goes into a stored block.
Bytes Png(uint8_t depth, uint8_t colorType, const Bytes& lines, const Bytes& chunks = {},
          uint8_t interlace = 0) {
  // The Adler-32 sums that end a zlib stream. For lines {0, 1, 2} they come to 4 and 7, stored as
  // 0x00070004. No remainder modulo 65521 is taken, so `lines` must be short enough to keep both
  // sums below that.
  uint32_t sum = 1;
  uint32_t sumOfSums = 0;
  for (const uint8_t byte : lines) sumOfSums += sum += byte;
  // The stored block's length and its complement get one variable byte each, which limits `lines`
  // to 255 bytes.
  const auto size = static_cast<uint8_t>(lines.size());
  const Bytes deflated = Bytes{0x78, 0x01, 0x01, size, 0, static_cast<uint8_t>(~size), 0xFF} +
                         lines + BigEndian(sumOfSums << 16 | sum);
  return Text("\x89PNG\r\n\x1A\n") +
         Chunk("IHDR", BigEndian(2) + BigEndian(1) + Bytes{depth, colorType, 0, 0, interlace}) +
         chunks + Chunk("IDAT", deflated) + Chunk("IEND", {});
}

std::unique_ptr<SkBitmap> Decode(const Bytes& file, uint32_t maxSide = SkBitmap::kMaxSide) {
  SkMemoryStream stream(file);
  return DecodeImage(stream, maxSide);
}

std::vector<SkPixel> PixelsOf(const std::unique_ptr<SkBitmap>& bitmap) {
  if (!bitmap) return {};
  return {bitmap->pixels().begin(), bitmap->pixels().end()};
}

TEST(ImageDecoder, FactoryGoesByTheFirstBytesAndRewinds) {
  const std::pair<Bytes, ImageFormat> cases[] = {
      {Png(8, 0, {0, 1, 2}), ImageFormat::Png}, {Text("BMx"), ImageFormat::Bmp},
      {{0xFF, 0xD8, 0xFF}, ImageFormat::Jpeg},  {{0xFF, 0xD8}, ImageFormat::Bmp},
      {Text("not an image"), ImageFormat::Bmp},
  };
  for (const auto& [file, format] : cases) {
    SkMemoryStream stream(file);
    EXPECT_EQ(CreateImageDecoder(stream)->getFormat(), format);
    // A skip beyond the end of a memory stream is cut to what is left, so getting the whole size
    // shows that the factory went back to the start.
    EXPECT_EQ(stream.skip(SIZE_MAX), file.size());
  }
}

TEST(ImageDecoder, EveryKindOfPngBecomesPremultipliedArgb) {
  // Entry 1 is red with alpha 0x80. The palette case's byte 0x01 holds the 4-bit indexes 0 and 1,
  // so its second pixel is premultiplied to 0x80800000.
  const Bytes palette = Chunk("PLTE", {1, 2, 3, 255, 0, 0}) + Chunk("tRNS", {255, 0x80});
  const struct {
    const char* name;
    Bytes file;
    std::vector<SkPixel> pixels;
  } cases[] = {
      {"RGB", Png(8, 2, {0, 1, 2, 3, 4, 5, 6}), {0xFF010203, 0xFF040506}},
      {"RGBA", Png(8, 6, {0, 255, 128, 0, 128, 9, 9, 9, 0}), {0x80804000, 0}},
      {"1-bit grey", Png(1, 0, {0, 0x40}), {0xFF000000, 0xFFFFFFFF}},
      {"16-bit grey", Png(16, 0, {0, 0x12, 0x34, 0x56, 0x78}), {0xFF121212, 0xFF565656}},
      {"palette", Png(4, 3, {0, 0x01}, palette), {0xFF010203, 0x80800000}},
      {"interlaced", Png(8, 0, {0, 0x11, 0, 0x22}, {}, 1), {0xFF111111, 0xFF222222}},
  };
  for (const auto& [name, file, pixels] : cases) {
    SCOPED_TRACE(name);
    const auto bitmap = Decode(file);
    ASSERT_EQ(PixelsOf(bitmap), pixels);
    // The AND of both pixels keeps an alpha of 0xFF only if both have it, so one translucent pixel
    // makes the bitmap not opaque.
    EXPECT_EQ(bitmap->isOpaque(), AlphaOf(pixels[0] & pixels[1]) == kOpaqueAlpha);
  }
}

TEST(ImageDecoder, BmpIsOpaqueWhateverItsFourthBytesSay) {
  EXPECT_THAT(PixelsOf(Decode(Bmp(1, 2, 32, {3, 2, 1, 0, 6, 5, 4, 0x7F}))),
              ElementsAreArray({0xFF040506, 0xFF010203}));
}

TEST(ImageDecoder, SampleSizeTakesTheMiddleOfEachSquare) {
  const Bytes file = Jpeg(100, 75);
  const auto full = Decode(file);
  ASSERT_TRUE(full && full->isOpaque());
  EXPECT_EQ(full->bounds(), SkIRect::MakeWH(100, 75));

  SkMemoryStream stream(file);
  const auto decoder = CreateImageDecoder(stream);
  decoder->setSampleSize(2);
  SkBitmap half;
  ASSERT_TRUE(decoder->decode(stream, half));
  // 75 rows halve to 37, and the odd last row is dropped.
  ASSERT_EQ(half.bounds(), SkIRect::MakeWH(50, 37));
  EXPECT_EQ(half.row(0)[0], full->row(1)[1]);
  // Row 36 and column 49 map to 36 * 2 + 1 = 73 and 49 * 2 + 1 = 99.
  EXPECT_EQ(half.row(36)[49], full->row(73)[99]);
}

TEST(ImageDecoder, ThumbnailIsNotMistakenForTheImage) {
  const Bytes file = Jpeg(32, 24);
  const auto expected = PixelsOf(Decode(file));
  // Without this, two failed decodes would compare equal and the test would pass.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(PixelsOf(Decode(WithSegment(file, 0xE1, Jpeg(8, 8, "-restart 1")))), expected);
}

TEST(ImageDecoder, RefusesWhatItCannotShow) {
  const Bytes jpeg = Jpeg(32, 24);
  const Bytes png = Png(8, 2, {0, 1, 2, 3, 4, 5, 6});
  Bytes huge = jpeg;
  // Height and width follow the marker, the length and the precision byte, so they start 5 bytes
  // in. One write sets both to 65535.
  WriteAt<uint32_t>(huge, FindSegment(huge, 0xC0) + 5, 0xFFFFFFFF);
  const std::pair<const char*, Bytes> cases[] = {
      {"nothing", {}},
      {"no JFIF segment", WithoutSegment(jpeg, 0xE0)},
      {"restart interval", Jpeg(32, 24, "-restart 1")},
      {"4:2:2", Jpeg(32, 24, "-sample 2x1")},
      {"no scan", Bytes(jpeg.begin(), jpeg.begin() + FindSegment(jpeg, 0xDA)) + Bytes{0xFF, 0xD9}},
      {"65535 x 65535", huge},
      {"PNG cut short", Bytes(png.begin(), png.end() - 24)},
      {"PNG with a bad filter", Png(8, 0, {9, 1, 2})},
      {"empty BMP", Bmp(0, 0, 24, {})},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(Decode(file), nullptr) << name;
  // The side limit is inclusive: a picture 32 wide passes at 32 and fails at 31.
  EXPECT_NE(Decode(jpeg, 32), nullptr);
  EXPECT_EQ(Decode(jpeg, 31), nullptr);
}

}  // namespace
}  // namespace images

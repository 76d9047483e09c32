#include "platform/gfx/image_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/gfx/codecs/bmp_reader.h"
#include "platform/gfx/codecs/jpeg_scan.h"
#include "platform/gfx/codecs/png_decoder.h"

namespace {

// Takes the middle pixel of every square of the sample size.
class SkScaledBitmapSampler {
 public:
  SkScaledBitmapSampler(const SkBitmap& source, int32_t sampleSize)
      : source_(source),
        stepX_(std::min(sampleSize, source.width())),
        stepY_(std::min(sampleSize, source.height())) {}

  bool sampleInto(SkBitmap& bitmap) const {
    if (!bitmap.allocPixels(source_.width() / stepX_, source_.height() / stepY_)) return false;
    bitmap.setIsOpaque(source_.isOpaque());
    for (int32_t y = 0; y < bitmap.height(); ++y) {
      const SkPixel* const row = source_.row(y * stepY_ + stepY_ / 2);
      for (int32_t x = 0; x < bitmap.width(); ++x) bitmap.row(y)[x] = row[x * stepX_ + stepX_ / 2];
    }
    return true;
  }

 private:
  const SkBitmap& source_;
  int32_t stepX_;
  int32_t stepY_;
};

// The BMP and JPEG readers leave alpha alone.
void MakeOpaque(SkBitmap& bitmap) {
  bitmap.eraseColor(kColorBlack);
  bitmap.setIsOpaque(true);
}

class BmpImageDecoder final : public SkImageDecoder {
 public:
  ImageFormat getFormat() const override { return ImageFormat::Bmp; }

 private:
  bool onDecode(SkStream& stream, SkBitmap& bitmap) override {
    HeapArray<uint8_t> storage;
    const auto image = ParseBmp(stream.readAll(storage));
    if (!image || !allocPixels(bitmap, image->width, image->height)) return false;
    MakeOpaque(bitmap);
    DecodeBmp(*image, bitmap.pixels());
    return true;
  }
};

// Stricter than the logo's decoder: only JFIF files, and none with a restart interval.
std::optional<JPEG_IMAGE> ScanJpegMarkers(ByteView file) {
  auto image = VerifyJpegMarkers(file);
  return image && image->isJfif && !image->restartInterval ? image : std::nullopt;
}

class JpegImageDecoder final : public SkImageDecoder {
 public:
  ImageFormat getFormat() const override { return ImageFormat::Jpeg; }

 private:
  bool onDecode(SkStream& stream, SkBitmap& bitmap) override {
    HeapArray<uint8_t> storage;
    const auto image = ScanJpegMarkers(stream.readAll(storage));
    if (!image || !allocPixels(bitmap, image->width, image->height)) return false;
    MakeOpaque(bitmap);
    return DecodeJpegImage(*image, bitmap.pixels());
  }
};

std::unique_ptr<SkImageDecoder> JpegDecoderFactory(SkStream& stream) {
  constexpr std::array<uint8_t, 3> kMagic{0xFF, 0xD8, 0xFF};
  std::array<uint8_t, kMagic.size()> start{};
  if (stream.read(start) != start.size() || start != kMagic) return nullptr;
  return std::make_unique<JpegImageDecoder>();
}

}  // namespace

bool SkImageDecoder::allocPixels(SkBitmap& bitmap, uint32_t width, uint32_t height) const {
  return std::max(width, height) <= std::min<uint32_t>(maxSide_, SkBitmap::kMaxSide) &&
         bitmap.allocPixels(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

bool SkImageDecoder::decode(SkStream& stream, SkBitmap& bitmap) {
  SkBitmap full;
  if (!stream.rewind() || !onDecode(stream, full)) return false;
  SkBitmap sampled;
  if (sampleSize_ > 1 && !SkScaledBitmapSampler(full, sampleSize_).sampleInto(sampled))
    return false;
  bitmap = std::move(sampleSize_ > 1 ? sampled : full);
  return true;
}

std::unique_ptr<SkImageDecoder> CreateImageDecoder(SkStream& stream) {
  for (const auto factory : {PngDecoderFactory, JpegDecoderFactory}) {
    auto decoder = factory(stream);
    stream.rewind();
    if (decoder) return decoder;
  }
  return std::make_unique<BmpImageDecoder>();
}

std::unique_ptr<SkBitmap> DecodeImage(SkStream& stream, uint32_t maxSide) {
  const auto decoder = CreateImageDecoder(stream);
  decoder->setMaxSide(maxSide);
  auto bitmap = std::make_unique<SkBitmap>();
  return decoder->decode(stream, *bitmap) ? std::move(bitmap) : nullptr;
}

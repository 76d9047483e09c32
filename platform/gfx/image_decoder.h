// PNG, BMP and JPEG images for the toolkit. Their bytes are not trusted.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/stream.h"

enum class ImageFormat : uint8_t { Bmp = 1, Jpeg = 4, Png = 5 };

// Images of this many pixels or more are never decoded.
inline constexpr uint64_t kImagePixelLimit = uint64_t{1} << 30;

class SkImageDecoder {
 public:
  virtual ~SkImageDecoder() = default;

  virtual ImageFormat getFormat() const = 0;

  // Keeps only every n-th pixel of every n-th row.
  void setSampleSize(int32_t sampleSize) { sampleSize_ = sampleSize; }
  // Refuses a wider or higher image before any memory is allocated for it.
  void setMaxSide(uint32_t maxSide) { maxSide_ = maxSide; }

  // Reads the stream from its start. A failure leaves the bitmap as it was.
  bool decode(SkStream& stream, SkBitmap& bitmap);

 protected:
  // Decodes at full size.
  virtual bool onDecode(SkStream& stream, SkBitmap& bitmap) = 0;

  // False for an image that is empty or too large, or when there is no memory.
  bool allocPixels(SkBitmap& bitmap, uint32_t width, uint32_t height) const;

 private:
  int32_t sampleSize_ = 1;
  uint32_t maxSide_ = SkBitmap::kMaxSide;
};

// Chooses a decoder by the stream's first bytes and leaves the stream at its start. What is not
// recognised gets the BMP decoder, which then refuses it.
std::unique_ptr<SkImageDecoder> CreateImageDecoder(SkStream& stream);

// The factory and its decoder in one step; null on failure.
std::unique_ptr<SkBitmap> DecodeImage(SkStream& stream, uint32_t maxSide = SkBitmap::kMaxSide);

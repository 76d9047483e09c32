#include "platform/gfx/bitmap.h"

#include "platform/gfx/raster/pixel_rows.h"

void SkBitmap::setConfig(int32_t width, int32_t height) {
  const bool valid = width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide;
  width_ = valid ? width : 0;
  height_ = valid ? height : 0;
  pixels_ = {};
  opaque_ = false;
}

bool SkBitmap::allocPixels() {
  pixels_ = HeapArray<SkPixel>(static_cast<size_t>(width_) * height_);
  return hasPixels();
}

bool SkBitmap::allocPixels(int32_t width, int32_t height) {
  setConfig(width, height);
  return allocPixels();
}

void SkBitmap::eraseColor(SkColor color) { FillRow(pixels(), Premultiply(color)); }

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/heap_array.h"

// Premultiplied 32-bit ARGB pixels, top row first, without padding. A bitmap owns its pixels.
// One without pixels is harmless: nothing is drawn into it or from it.
class SkBitmap {
 public:
  static constexpr int32_t kMaxSide = 32767;

  // Sets the size and drops the pixels. A side outside 0 to kMaxSide makes the bitmap 0 x 0.
  void setConfig(int32_t width, int32_t height);
  // Allocates transparent pixels. False when the bitmap is empty or there is no memory.
  bool allocPixels();
  bool allocPixels(int32_t width, int32_t height);
  void reset() { setConfig(0, 0); }

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  SkIRect bounds() const { return {0, 0, width_, height_}; }
  size_t rowBytes() const { return static_cast<size_t>(width_) * sizeof(SkPixel); }
  bool hasPixels() const { return static_cast<bool>(pixels_); }

  std::span<SkPixel> pixels() { return pixels_.span(); }
  std::span<const SkPixel> pixels() const { return pixels_.span(); }
  SkPixel* row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const SkPixel* row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // A promise that every pixel has alpha 255, which lets drawing copy in place of blending.
  bool isOpaque() const { return opaque_; }
  void setIsOpaque(bool opaque) { opaque_ = opaque; }

  // Replaces every pixel; nothing is blended.
  void eraseColor(SkColor color);

 private:
  HeapArray<SkPixel> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool opaque_ = false;
};

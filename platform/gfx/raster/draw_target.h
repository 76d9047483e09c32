#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/raster/coverage_mask.h"

// The pixels that one drawing call may change.
struct DrawTarget {
  SkBitmap* bitmap = nullptr;
  // Lies inside the bitmap and inside the mask.
  SkIRect clip;
  // Where there is one, pixels that it does not cover are hidden too.
  const CoverageMask* mask = nullptr;

  // Calls draw(x, pixels) for each visible run of the pixels from left to right in row y.
  void forEachRun(int32_t left, int32_t right, int32_t y, auto draw) const {
    left = std::max(left, clip.left);
    right = std::min(right, clip.right);
    if (y < clip.top || y >= clip.bottom) return;
    while (left < right) {
      const int32_t end = mask ? endOfRun(left, right, y) : right;
      if (!mask || *mask->at(left, y)) {
        draw(left, std::span<SkPixel>(bitmap->row(y) + left, end - left));
      }
      left = end;
    }
  }

 private:
  int32_t endOfRun(int32_t left, int32_t right, int32_t y) const {
    const uint8_t* const first = mask->at(left, y);
    const uint8_t* const end = std::find_if(first, first + (right - left),
                                            [first](uint8_t value) { return value != *first; });
    return left + static_cast<int32_t>(end - first);
  }
};

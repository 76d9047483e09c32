#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/gfx/heap_array.h"
#include "platform/gfx/paint.h"

inline constexpr uint8_t kFullCoverage = 255;

// How much of each pixel a shape covers, from 0 to kFullCoverage.
class CoverageMask {
 public:
  CoverageMask() = default;
  // Nothing is covered yet. The mask is empty when there is no memory.
  explicit CoverageMask(const SkIRect& bounds);

  bool isEmpty() const { return bounds_.isEmpty(); }
  const SkIRect& bounds() const { return bounds_; }
  size_t byteSize() const { return bytes_.size(); }

  uint8_t* at(int32_t x, int32_t y) { return &bytes_[indexOf(x, y)]; }
  const uint8_t* at(int32_t x, int32_t y) const { return &bytes_[indexOf(x, y)]; }

  // A copy that is larger by `reach` on every side and blurred that far.
  CoverageMask blurred(int32_t reach, BlurStyle style) const;

 private:
  size_t indexOf(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - bounds_.top) * bounds_.width() + (x - bounds_.left);
  }
  CoverageMask inflated(int32_t margin) const;

  HeapArray<uint8_t> bytes_;
  SkIRect bounds_;
};

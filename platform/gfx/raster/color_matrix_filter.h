#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/gfx/paint.h"

// A colour matrix in fixed point, applied to premultiplied pixels.
class ColorMatrixFilter {
 public:
  explicit ColorMatrixFilter(const SkColorMatrix& matrix);

  // `source` may be the row itself.
  void filterRow(std::span<SkPixel> row, const SkPixel* source) const;

 private:
  SkPixel filter(SkPixel pixel) const;

  std::array<int32_t, std::tuple_size_v<SkColorMatrix>> factors_{};
};

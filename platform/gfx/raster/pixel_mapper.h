#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gfx/geometry.h"

// Maps the centres of pixels through a matrix, in fixed point. The result depends only on the
// pixel, never on where a row starts.
class PixelMapper {
 public:
  static constexpr int kFractionBits = 24;

  explicit PixelMapper(const SkMatrix& matrix)
      : xx_(ToFixed(matrix.xx)),
        xy_(ToFixed(matrix.xy)),
        dx_(ToFixed(matrix.dx) + (xx_ + xy_) / 2),
        yx_(ToFixed(matrix.yx)),
        yy_(ToFixed(matrix.yy)),
        dy_(ToFixed(matrix.dy) + (yx_ + yy_) / 2) {}

  int64_t mapX(int32_t x, int32_t y) const { return xx_ * x + xy_ * y + dx_; }
  int64_t mapY(int32_t x, int32_t y) const { return yx_ * x + yy_ * y + dy_; }

 private:
  // The limit keeps the sums above within 64 bits for any pixel of a bitmap.
  static int64_t ToFixed(float value) {
    constexpr float kLimit = 1 << 21;
    return static_cast<int64_t>((value > -kLimit ? std::min(value, kLimit) : -kLimit) *
                                (1 << kFractionBits));
  }

  int64_t xx_, xy_, dx_;
  int64_t yx_, yy_, dy_;
};

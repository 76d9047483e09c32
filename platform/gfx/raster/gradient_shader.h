#pragma once

#include <cstdint>

#include "platform/gfx/paint.h"
#include "platform/gfx/raster/pixel_mapper.h"

// The colours of a radial gradient at the pixels of a bitmap.
class GradientShader {
 public:
  // `fromDevice` takes pixels to the gradient's coordinates. The radius must be positive.
  GradientShader(const SkRadialGradient& gradient, const SkMatrix& fromDevice, uint32_t alpha);

  SkPixel pixelAt(int32_t x, int32_t y);

 private:
  PixelMapper toUnitCircle_;
  SkColor inner_;
  SkColor outer_;
  uint32_t alpha_;
  // Of the last pixel, in 256ths of the radius.
  int64_t distance_ = 0;
};

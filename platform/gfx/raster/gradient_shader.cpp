/*
 * Colours a pixel by mapping it into a circle of radius 1 and mixing the two colours by its
 * distance from the centre.
 */
#include "platform/gfx/raster/gradient_shader.h"

#include "platform/gfx/raster/pixel_rows.h"

namespace {

constexpr int kDistanceBits = 8;
constexpr int64_t kRadius = 1 << kDistanceBits;

// Capping at the radius keeps the square small and changes no colour, as one such offset already
// puts the pixel at the outer colour.
int64_t SquareOfOffset(int64_t fixed) {
  const int64_t offset =
      std::min(std::max(fixed, -fixed) >> (PixelMapper::kFractionBits - kDistanceBits), kRadius);
  return offset * offset;
}

}  // namespace

GradientShader::GradientShader(const SkRadialGradient& gradient, const SkMatrix& fromDevice,
                               uint32_t alpha)
    : toUnitCircle_(SkMatrix::MakeScale(1 / gradient.radius, 1 / gradient.radius) *
                    SkMatrix::MakeTranslate(-gradient.center.x, -gradient.center.y) * fromDevice),
      inner_(gradient.inner),
      outer_(gradient.outer),
      alpha_(alpha) {}

// Offsets of 0.6 and 0.8 become 153 and 204, whose squares add up to 65025, so the distance is
// 255. The search starts from the previous call's distance: the order of calls affects speed, not
// the result.
SkPixel GradientShader::pixelAt(int32_t x, int32_t y) {
  const int64_t square =
      SquareOfOffset(toUnitCircle_.mapX(x, y)) + SquareOfOffset(toUnitCircle_.mapY(x, y));
  // An exact square root, found in a step or two from the neighbour's.
  while (distance_ * distance_ > square) --distance_;
  while (distance_ < kRadius && (distance_ + 1) * (distance_ + 1) <= square) ++distance_;
  const SkColor color = MixPixels(inner_, outer_, static_cast<uint32_t>(distance_));
  return ScalePixel(Premultiply(color), AlphaToScale(alpha_));
}

#include "platform/gfx/geometry.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kCoordinateLimit = 1 << 22;

// Keeps the sine and cosine of a quarter turn from being a hair off zero.
float SnapToZero(double value) {
  constexpr double kNearlyZero = 1e-7;
  return value > -kNearlyZero && value < kNearlyZero ? 0 : static_cast<float>(value);
}

}  // namespace

int32_t FloorToPixel(float coordinate) {
  if (!(coordinate > -kCoordinateLimit)) return -kCoordinateLimit;  // or not a number
  if (coordinate > kCoordinateLimit) return kCoordinateLimit;
  const auto truncated = static_cast<int32_t>(coordinate);
  return static_cast<float>(truncated) > coordinate ? truncated - 1 : truncated;
}

int32_t RoundToPixel(float coordinate) { return FloorToPixel(coordinate + 0.5f); }

SkIRect RoundRect(const SkRect& rect) {
  return {RoundToPixel(rect.left), RoundToPixel(rect.top), RoundToPixel(rect.right),
          RoundToPixel(rect.bottom)};
}

SkIRect RoundRectOut(const SkRect& rect) {
  return {FloorToPixel(rect.left), FloorToPixel(rect.top), -FloorToPixel(-rect.right),
          -FloorToPixel(-rect.bottom)};
}

SkMatrix SkMatrix::MakeRotate(float degrees, float pivotX, float pivotY) {
  const double radians = degrees * std::numbers::pi / 180;
  const float sine = SnapToZero(std::sin(radians));
  const float cosine = SnapToZero(std::cos(radians));
  return {cosine, -sine,  pivotX - cosine * pivotX + sine * pivotY,
          sine,   cosine, pivotY - sine * pivotX - cosine * pivotY};
}

SkMatrix SkMatrix::operator*(const SkMatrix& first) const {
  const SkPoint origin = mapPoint({first.dx, first.dy});
  return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, origin.x,
          yx * first.xx + yy * first.yx, yx * first.xy + yy * first.yy, origin.y};
}

std::optional<SkMatrix> SkMatrix::inverted() const {
  const float determinant = xx * yy - xy * yx;
  if (determinant == 0) return std::nullopt;
  return SkMatrix{yy / determinant,  -xy / determinant, (xy * dy - yy * dx) / determinant,
                  -yx / determinant, xx / determinant,  (yx * dx - xx * dy) / determinant};
}

SkPoint SkMatrix::mapPoint(SkPoint point) const {
  return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy};
}

SkRect SkMatrix::mapRect(const SkRect& rect) const {
  if (isTranslation()) return rect.translated(dx, dy);
  const SkPoint a = mapPoint({rect.left, rect.top});
  const SkPoint b = mapPoint({rect.right, rect.top});
  const SkPoint c = mapPoint({rect.right, rect.bottom});
  const SkPoint d = mapPoint({rect.left, rect.bottom});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
          std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

float SkMatrix::meanScale() const {
  return isTranslation() ? 1 : std::sqrt(std::abs(xx * yy - xy * yx));
}

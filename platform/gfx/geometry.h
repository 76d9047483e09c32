// Points, rectangles and affine matrices. Rectangles exclude their right and bottom edges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

struct SkPoint {
  float x = 0;
  float y = 0;

  bool operator==(const SkPoint&) const = default;
};

template <typename T>
struct SkBasicRect {
  T left = 0;
  T top = 0;
  T right = 0;
  T bottom = 0;

  static constexpr SkBasicRect MakeXYWH(auto x, auto y, auto width, auto height) {
    return {static_cast<T>(x), static_cast<T>(y), static_cast<T>(x + width),
            static_cast<T>(y + height)};
  }
  static constexpr SkBasicRect MakeWH(auto width, auto height) {
    return MakeXYWH(0, 0, width, height);
  }
  // From a rectangle of the other kind; floats are truncated towards zero.
  template <typename U>
  static constexpr SkBasicRect Make(const SkBasicRect<U>& other) {
    return {static_cast<T>(other.left), static_cast<T>(other.top), static_cast<T>(other.right),
            static_cast<T>(other.bottom)};
  }

  constexpr T width() const { return right - left; }
  constexpr T height() const { return bottom - top; }
  constexpr bool isEmpty() const { return !(left < right && top < bottom); }
  constexpr bool contains(T x, T y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr bool contains(const SkBasicRect& other) const {
    return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
  }
  constexpr bool intersects(const SkBasicRect& other) const {
    return !intersection(other).isEmpty();
  }

  // The common part, or {0, 0, 0, 0} when there is none.
  [[nodiscard]] constexpr SkBasicRect intersection(const SkBasicRect& other) const {
    const SkBasicRect common{std::max(left, other.left), std::max(top, other.top),
                             std::min(right, other.right), std::min(bottom, other.bottom)};
    return common.isEmpty() ? SkBasicRect{} : common;
  }
  // The smallest rectangle that holds both. An empty rectangle adds nothing.
  [[nodiscard]] constexpr SkBasicRect joined(const SkBasicRect& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  [[nodiscard]] constexpr SkBasicRect translated(T dx, T dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  // Grown on every side; a negative amount shrinks it.
  [[nodiscard]] constexpr SkBasicRect inflated(T amount) const {
    return {left - amount, top - amount, right + amount, bottom + amount};
  }

  bool operator==(const SkBasicRect&) const = default;
};

using SkRect = SkBasicRect<float>;
using SkIRect = SkBasicRect<int32_t>;

// These saturate at a few million, so that sums and differences of the results cannot overflow.
int32_t FloorToPixel(float coordinate);
int32_t RoundToPixel(float coordinate);
// The pixels whose centres lie inside the rectangle.
SkIRect RoundRect(const SkRect& rect);
// Every pixel that the rectangle touches.
SkIRect RoundRectOut(const SkRect& rect);

// x' = xx * x + xy * y + dx, y' = yx * x + yy * y + dy.
struct SkMatrix {
  float xx = 1, xy = 0, dx = 0;
  float yx = 0, yy = 1, dy = 0;

  static constexpr SkMatrix MakeTranslate(float x, float y) { return {1, 0, x, 0, 1, y}; }
  static constexpr SkMatrix MakeScale(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  // Clockwise on the screen, about the pivot. Quarter turns are exact.
  static SkMatrix MakeRotate(float degrees, float pivotX, float pivotY);

  // The matrix that applies `first`, then this one.
  SkMatrix operator*(const SkMatrix& first) const;
  std::optional<SkMatrix> inverted() const;

  SkPoint mapPoint(SkPoint point) const;
  // The bounding box of the mapped corners.
  SkRect mapRect(const SkRect& rect) const;

  bool isAxisAligned() const { return xy == 0 && yx == 0; }
  bool isTranslation() const { return isAxisAligned() && xx == 1 && yy == 1; }
  // By how much lengths grow on average.
  float meanScale() const;
};

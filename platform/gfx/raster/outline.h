#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/raster/coverage_mask.h"
#include "platform/gfx/raster/font_engine.h"

// The contours of a shape, in the form that FreeType strokes and scan-converts.
class Outline {
 public:
  enum class Kind : uint8_t { Closed, Open };
  using SpanSink = std::function<void(int32_t left, int32_t right, int32_t y, uint8_t coverage)>;

  Outline() = default;
  explicit Outline(const FT_Outline& source);
  static Outline Polygon(std::span<const SkPoint> points, Kind kind);
  static Outline Rectangle(const SkRect& rect, float cornerRadius = 0);

  [[nodiscard]] Outline transformed(const SkMatrix& matrix) const;
  // The area that a pen of this width covers. Closed contours get sharp corners, open ones round
  // corners and square-cut ends.
  [[nodiscard]] Outline stroked(float width) const;

  // Reports the covered spans inside the clip. Without anti-aliasing, a pixel is covered whole when
  // at least half of it is.
  void scan(const SkIRect& clip, bool antiAlias, const SpanSink& sink) const;
  // The part of the shape that lies inside the clip.
  CoverageMask toMask(const SkIRect& clip, bool antiAlias) const;

 private:
  void addPoint(SkPoint point, char tag = FT_CURVE_TAG_ON);
  void endContour();
  FT_Outline view() const;
  SkIRect bounds() const;

  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<int16_t> contourEnds_;
  Kind kind_ = Kind::Closed;
};

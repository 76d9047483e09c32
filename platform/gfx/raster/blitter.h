#pragma once

#include <cstdint>
#include <optional>

#include "platform/gfx/paint.h"
#include "platform/gfx/raster/coverage_mask.h"
#include "platform/gfx/raster/draw_target.h"
#include "platform/gfx/raster/gradient_shader.h"

// Repeats one column and one row of a mask, which makes a large round rectangle of a small one.
struct MaskStretch {
  int32_t column = 0;
  int32_t row = 0;
  int32_t extraWidth = 0;
  int32_t extraHeight = 0;
};

// Puts a paint's colour or gradient on the covered pixels of a target.
class Blitter {
 public:
  Blitter(const DrawTarget& target, const SkPaint& paint, const SkMatrix& matrix);
  Blitter(const DrawTarget& target, SkColor color) : target_(target), pixel_(Premultiply(color)) {}

  void fillSpan(int32_t left, int32_t right, int32_t y, uint8_t coverage);
  void fillRect(const SkIRect& rect);
  // The mask is moved by (dx, dy).
  void fillMask(const CoverageMask& mask, int32_t dx, int32_t dy);
  void fillStretchedMask(const CoverageMask& mask, const MaskStretch& stretch);

 private:
  void fillMaskRow(int32_t left, int32_t right, int32_t y, const uint8_t* coverage);

  DrawTarget target_;
  SkPixel pixel_;
  std::optional<GradientShader> shader_;
};

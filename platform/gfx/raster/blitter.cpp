/*
 * Fills spans, rectangles and coverage masks with one paint. The public fills work out rows and
 * coverage and pass them to fillSpan or fillMaskRow, where DrawTarget::forEachRun applies the clip
 * and the clip mask. The colour comes from the shader where there is one, otherwise from a single
 * premultiplied pixel.
 */
#include "platform/gfx/raster/blitter.h"

#include "platform/gfx/raster/pixel_rows.h"

Blitter::Blitter(const DrawTarget& target, const SkPaint& paint, const SkMatrix& matrix)
    : Blitter(target, paint.color) {
  // Written as a negation so that a NaN radius is refused too. Without a shader, here or for want
  // of an inverse, the plain colour stays in use.
  if (!paint.gradient || !(paint.gradient->radius > 0)) return;
  if (const auto inverse = matrix.inverted()) {
    shader_.emplace(*paint.gradient, *inverse, AlphaOf(paint.color));
  }
}

void Blitter::fillSpan(int32_t left, int32_t right, int32_t y, uint8_t coverage) {
  if (coverage == 0) return;
  const uint32_t scale = AlphaToScale(coverage);
  target_.forEachRun(left, right, y, [&](int32_t x, std::span<SkPixel> run) {
    if (!shader_) return BlendColorOverRow(run, ScalePixel(pixel_, scale));
    for (SkPixel& out : run) out = BlendPixel(ScalePixel(shader_->pixelAt(x++, y), scale), out);
  });
}

void Blitter::fillRect(const SkIRect& rect) {
  const SkIRect area = rect.intersection(target_.clip);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    fillSpan(area.left, area.right, y, kFullCoverage);
  }
}

// `coverage` belongs to `left`, even if the clip hides that pixel. With a gradient both colour and
// coverage change per pixel, so each one becomes a span of its own.
void Blitter::fillMaskRow(int32_t left, int32_t right, int32_t y, const uint8_t* coverage) {
  if (shader_) {
    for (int32_t x = left; x < right; ++x) fillSpan(x, x + 1, y, coverage[x - left]);
    return;
  }
  target_.forEachRun(left, right, y, [&](int32_t x, std::span<SkPixel> run) {
    BlendColorThroughMask(run, pixel_, coverage + (x - left));
  });
}

void Blitter::fillMask(const CoverageMask& mask, int32_t dx, int32_t dy) {
  const SkIRect area = mask.bounds().translated(dx, dy).intersection(target_.clip);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // The mask is indexed in its own coordinates, so the move is taken back.
    fillMaskRow(area.left, area.right, y, mask.at(area.left - dx, y - dy));
  }
}

void Blitter::fillStretchedMask(const CoverageMask& mask, const MaskStretch& stretch) {
  if (mask.isEmpty()) return;
  const SkIRect& bounds = mask.bounds();
  const int32_t stretchEnd = stretch.column + stretch.extraWidth;
  const int32_t bottom = std::min(bounds.bottom + stretch.extraHeight, target_.clip.bottom);
  for (int32_t y = std::max(bounds.top, target_.clip.top); y < bottom; ++y) {
    // With row 5 and extraHeight 10, y 3 reads row 3, y 5 to 15 read row 5, and y 18 reads row 8.
    const int32_t row = y <= stretch.row ? y : std::max(stretch.row, y - stretch.extraHeight);
    const uint8_t* const middle = mask.at(stretch.column, row);
    fillMaskRow(bounds.left, stretch.column, y, mask.at(bounds.left, row));
    fillSpan(stretch.column, stretchEnd, y, *middle);
    // The mask resumes at the repeated column itself, which thus appears extraWidth + 1 times.
    fillMaskRow(stretchEnd, bounds.right + stretch.extraWidth, y, middle);
  }
}

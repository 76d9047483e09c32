/*
 * Turns shapes, bitmaps and text given in the caller's coordinates into spans and coverage masks
 * in bitmap pixels, and hands them to a Blitter. A drawing call first asks target() for the bitmap
 * and the clip in force, then takes the simplest route that gives the right pixels: a plain
 * rectangle, a stretched blurred box, or an outline through ToDeviceArea and FillArea. Matrix,
 * clip rectangle and clip mask form one State that save and restore copy whole. The masks
 * themselves live in clipMasks_, a stack that must stay in step with the saved states.
 */
#include "platform/gfx/canvas.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/raster/bitmap_painter.h"
#include "platform/gfx/raster/blitter.h"
#include "platform/gfx/raster/glyph_strike.h"
#include "platform/gfx/raster/outline.h"

namespace {

// Covers a bitmap of the largest permitted size, so a clip can be set up before the bitmap has
// pixels; target() cuts it down later.
constexpr SkIRect kNoClip{0, 0, SkBitmap::kMaxSide, SkBitmap::kMaxSide};
constexpr int32_t kMaxBlurReach = 128;

// In pixels of the bitmap; 0 is no blur.
int32_t BlurReach(const SkPaint& paint, const SkMatrix& matrix) {
  // Written as a negated comparison so that a NaN radius also means no blur.
  if (!(paint.blur.radius > 0)) return 0;
  // A positive radius keeps a reach of at least 1 however far the matrix shrinks it; radius 100 at
  // scale 2 gives 200 and is cut to 128.
  return std::clamp(RoundToPixel(paint.blur.radius * matrix.meanScale()), 1, kMaxBlurReach);
}

// The area to fill, in pixels of the bitmap.
Outline ToDeviceArea(const Outline& shape, const SkPaint& paint, const SkMatrix& matrix) {
  if (paint.style == PaintStyle::Fill) return shape.transformed(matrix);
  // A crisp line of odd width has to run through the centres of pixels.
  const SkMatrix centered = SkMatrix::MakeTranslate(0.5f, 0.5f) * matrix;
  // A hairline is transformed first and stroked afterwards, so it stays one pixel wide at any
  // scale. Wider lines are stroked first, so their width scales with the matrix.
  if (!(paint.strokeWidth > 0)) return shape.transformed(centered).stroked(1);
  const bool odd = RoundToPixel(paint.strokeWidth * matrix.meanScale()) % 2 != 0;
  return shape.stroked(paint.strokeWidth).transformed(odd && !paint.antiAlias ? centered : matrix);
}

// Without blur the spans go straight to the blitter and no mask is built. The area is already in
// bitmap pixels, which is why the blurred mask is placed at 0, 0.
void FillArea(Blitter& blitter, const SkIRect& clip, const Outline& area, bool antiAlias,
              int32_t blurReach, BlurStyle blurStyle) {
  if (blurReach != 0) {
    // What lies just outside the clip still blurs into it.
    const CoverageMask shape = area.toMask(clip.inflated(blurReach), antiAlias);
    return blitter.fillMask(shape.blurred(blurReach, blurStyle), 0, 0);
  }
  area.scan(clip, antiAlias, [&blitter](int32_t left, int32_t right, int32_t y, uint8_t coverage) {
    blitter.fillSpan(left, right, y, coverage);
  });
}

// Away from its corners a blurred box does not change along its sides. So only a box that is just
// large enough for the corners is blurred, and its middle row and column are repeated.
void FillBlurredBox(Blitter& blitter, SkRect box, float radius, const SkPaint& paint,
                    int32_t reach) {
  // Radius 4 and reach 3 give a corner of 9, so 2 * 9 + 1 = 19 columns are kept. A box 100 wide
  // then has an extraWidth of 81, and the repeated column is left + 9, the middle of the 19.
  const int32_t corner = FloorToPixel(std::max(radius, 0.0f)) + reach + 2;
  const SkIRect pixels = RoundRectOut(box);
  MaskStretch stretch{.extraWidth = std::max(pixels.width() - (2 * corner + 1), 0),
                      .extraHeight = std::max(pixels.height() - (2 * corner + 1), 0)};
  stretch.column = pixels.left + (pixels.width() - stretch.extraWidth) / 2;
  stretch.row = pixels.top + (pixels.height() - stretch.extraHeight) / 2;
  // Only whole pixels are taken off, so the right and bottom edges keep their fractions and the
  // same anti-aliasing.
  box.right -= static_cast<float>(stretch.extraWidth);
  box.bottom -= static_cast<float>(stretch.extraHeight);

  const CoverageMask mask = Outline::Rectangle(box, radius)
                                .toMask(pixels, paint.antiAlias)
                                .blurred(reach, paint.blur.style);
  // A mask that lacks the middle row or column has nothing to repeat, so the box is left out.
  if (mask.bounds().contains(stretch.column, stretch.row)) blitter.fillStretchedMask(mask, stretch);
}

// The rectangle that a horizontal or vertical line covers.
SkRect StraightLineRect(SkPoint from, SkPoint to, float strokeWidth) {
  SkRect rect{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
              std::max(from.y, to.y)};
  // Low and high are the two sides across the line. A horizontal line at y = 5 with width 4 covers
  // 3 to 7; as a hairline it covers 5 to 6.
  float& low = from.x == to.x ? rect.left : rect.top;
  float& high = from.x == to.x ? rect.right : rect.bottom;
  const bool hairline = !(strokeWidth > 0);
  low -= hairline ? 0 : strokeWidth / 2;
  high += hairline ? 1 : strokeWidth / 2;
  return rect;
}

SkPaint WithStyle(SkPaint paint, PaintStyle style) {
  paint.style = style;
  return paint;
}

}  // namespace

SkCanvas::SkCanvas() = default;
SkCanvas::SkCanvas(SkBitmap& bitmap) { setBitmap(bitmap); }
SkCanvas::~SkCanvas() = default;

void SkCanvas::setBitmap(SkBitmap& bitmap) {
  bitmap_ = &bitmap;
  state_ = {.matrix = {}, .clip = kNoClip};
  saved_.clear();
  clipMasks_.clear();
}

// Worked out anew for each call, because the bitmap may get pixels or another size between calls.
// Without pixels the result is an empty target.
DrawTarget SkCanvas::target() const {
  if (!bitmap_ || !bitmap_->hasPixels()) return {};
  return {bitmap_, state_.clip.intersection(bitmap_->bounds()), state_.clipMask};
}

void SkCanvas::save() { saved_.push_back(state_); }

// A restore without a matching save does nothing.
void SkCanvas::restore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  // Frees the masks added since the save. If one mask existed then and two more clips followed,
  // the three shrink to one, and the restored clipMask is among those kept.
  clipMasks_.resize(state_.clipMaskCount);
}

// Multiplying on the right makes the new transform act first: after scale(2, 2), translate(10, 0)
// moves by 20 pixels.
void SkCanvas::translate(float dx, float dy) {
  state_.matrix = state_.matrix * SkMatrix::MakeTranslate(dx, dy);
}

void SkCanvas::scale(float x, float y) {
  state_.matrix = state_.matrix * SkMatrix::MakeScale(x, y);
}

void SkCanvas::rotate(float degrees, float pivotX, float pivotY) {
  state_.matrix = state_.matrix * SkMatrix::MakeRotate(degrees, pivotX, pivotY);
}

void SkCanvas::clipRect(const SkRect& rect) {
  if (rect.isEmpty()) {
    state_.clip = {};
  } else if (state_.matrix.isAxisAligned()) {
    // The clip remains a rectangle with edges on whole pixels. An earlier clipMask stays in force
    // beside it.
    state_.clip = state_.clip.intersection(RoundRect(state_.matrix.mapRect(rect)));
  } else {
    clipOutline(Outline::Rectangle(rect));
  }
}

void SkCanvas::clipPath(std::span<const SkPoint> polygon) {
  clipOutline(Outline::Polygon(polygon, Outline::Kind::Closed));
}

// Draws the outline as a mask no larger than the current clip, then narrows the clip to it.
// target() limits the mask to the bitmap's present size, so the bitmap needs its pixels before
// this call.
void SkCanvas::clipOutline(const Outline& outline) {
  auto mask = std::make_unique<CoverageMask>(
      outline.transformed(state_.matrix).toMask(target().clip, false));
  state_.clip = mask->bounds();
  // The clip only ever shrinks between a save and its restore, so the new bounds lie inside the
  // old mask and its rows can be read here. Pixels remain where both masks have them.
  if (state_.clipMask) {
    for (int32_t y = state_.clip.top; y < state_.clip.bottom; ++y) {
      uint8_t* const row = mask->at(state_.clip.left, y);
      std::transform(row, row + state_.clip.width(), state_.clipMask->at(state_.clip.left, y), row,
                     std::bit_and<uint8_t>());
    }
  }
  // The replaced mask stays in the vector, since a saved state may still point to it. Holding
  // masks by unique_ptr keeps those pointers valid when the vector grows.
  state_.clipMask = clipMasks_.emplace_back(std::move(mask)).get();
  state_.clipMaskCount = clipMasks_.size();
}

void SkCanvas::drawOutline(const Outline& outline, const SkPaint& paint) {
  const DrawTarget pixels = target();
  if (pixels.clip.isEmpty() || AlphaOf(paint.color) == 0) return;
  Blitter blitter(pixels, paint, state_.matrix);
  FillArea(blitter, pixels.clip, ToDeviceArea(outline, paint, state_.matrix), paint.antiAlias,
           BlurReach(paint, state_.matrix), paint.blur.style);
}

void SkCanvas::drawPaint(const SkPaint& paint) {
  Blitter(target(), paint, state_.matrix).fillRect(kNoClip);
}

void SkCanvas::drawRect(const SkRect& rect, const SkPaint& paint) { drawRoundRect(rect, 0, paint); }

void SkCanvas::drawRoundRect(const SkRect& rect, float radius, const SkPaint& paint) {
  if (rect.isEmpty() || AlphaOf(paint.color) == 0) return;
  const SkMatrix& matrix = state_.matrix;
  if (paint.style == PaintStyle::Fill && matrix.isAxisAligned()) {
    const SkRect box = matrix.mapRect(rect);
    const SkIRect pixels = RoundRect(box);
    const int32_t reach = BlurReach(paint, matrix);
    Blitter blitter(target(), paint, matrix);
    // A plain fill is exact only with square corners and edges on whole pixels. With
    // anti-aliasing, a box that ends at 20.5 goes on to the outline.
    if (reach == 0 && radius <= 0 && (!paint.antiAlias || SkRect::Make(pixels) == box)) {
      return blitter.fillRect(pixels);
    }
    // Under unequal scales the corners become elliptical, which a single radius cannot describe.
    if (reach != 0 && matrix.xx == matrix.yy) {
      return FillBlurredBox(blitter, box, radius * matrix.meanScale(), paint, reach);
    }
  }
  drawOutline(Outline::Rectangle(rect, radius), paint);
}

void SkCanvas::drawLine(SkPoint from, SkPoint to, const SkPaint& paint) {
  const bool straight = from.x == to.x || from.y == to.y;
  // A hairline may become a rectangle only under a plain translation; at scale 2 its one unit
  // would turn into two pixels.
  if (straight && (paint.strokeWidth > 0 || state_.matrix.isTranslation())) {
    return drawRect(StraightLineRect(from, to, paint.strokeWidth),
                    WithStyle(paint, PaintStyle::Fill));
  }
  const SkPoint ends[] = {from, to};
  drawPolyline(ends, paint);
}

void SkCanvas::drawPolyline(std::span<const SkPoint> points, const SkPaint& paint) {
  drawOutline(Outline::Polygon(points, Outline::Kind::Open), WithStyle(paint, PaintStyle::Stroke));
}

void SkCanvas::drawBitmap(const SkBitmap& bitmap, float x, float y, const SkPaint* paint) {
  PaintBitmap(target(), bitmap, bitmap.bounds(), state_.matrix * SkMatrix::MakeTranslate(x, y),
              paint);
}

void SkCanvas::drawBitmapRect(const SkBitmap& bitmap, const SkIRect* source,
                              const SkRect& destination, const SkPaint* paint) {
  const SkIRect part = source ? *source : bitmap.bounds();
  // Also keeps the divisions below from dividing by zero.
  if (part.isEmpty() || destination.isEmpty()) return;
  const SkRect from = SkRect::Make(part);
  SkMatrix fit =
      SkMatrix::MakeScale(destination.width() / from.width(), destination.height() / from.height());
  // Chosen so that the source's left edge lands on the destination's. Source left 10 and width 20
  // onto left 100 and width 40 give xx = 2 and dx = 80, and 2 * 10 + 80 = 100.
  fit.dx = destination.left - fit.xx * from.left;
  fit.dy = destination.top - fit.yy * from.top;
  // The scale comes from the part that was asked for, before it is cut to the bitmap. Whatever
  // lies outside the bitmap leaves a gap, and the rest is not stretched over it.
  PaintBitmap(target(), bitmap, part.intersection(bitmap.bounds()), state_.matrix * fit, paint);
}

void SkCanvas::drawText(std::u16string_view text, float x, float baseline, const SkPaint& paint) {
  const DrawTarget pixels = target();
  GlyphStrike* const strike = pixels.clip.isEmpty() ? nullptr : GlyphStrike::Find(paint);
  if (!strike) return;
  Blitter blitter(pixels, paint.color);
  const SkMatrix& matrix = state_.matrix;
  const int32_t reach = BlurReach(paint, matrix);

  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    const Glyph& glyph = strike->glyph(character);
    // Under a translation the strike's ready masks are used, with the pen rounded to whole pixels.
    // Other matrices need the outline, which goes through the full transform.
    if (matrix.isTranslation()) {
      const int32_t penX = RoundToPixel(x + matrix.dx);
      const int32_t penY = RoundToPixel(baseline + matrix.dy);
      if (reach == 0) {
        blitter.fillMask(glyph.mask, penX, penY);
      } else {
        blitter.fillMask(glyph.mask.blurred(reach, paint.blur.style), penX, penY);
      }
    } else {
      const SkMatrix placed = matrix * SkMatrix::MakeTranslate(x, baseline);
      FillArea(blitter, pixels.clip, strike->outline(character).transformed(placed), true, reach,
               paint.blur.style);
    }
    // Drops the low 16 bits, so the pen moves by whole units: an advance of 0x88000 adds 8. The
    // step is taken before the matrix applies, so both branches space the text alike.
    x += static_cast<float>(glyph.metrics.advance >> 16);
  }
}

/*
 * Draws part of a bitmap by asking, for target pixels, which source pixels lie under them.
 * PaintBitmap chooses among a plain row copy for translations, a stretch with reused rows for
 * axis-aligned matrices, and a mix of four source pixels per target pixel for the rest. The paths
 * pass their rows to a RowWriter, which applies the colour matrix and then the alpha, while
 * DrawTarget hides what the clip or its mask excludes. Row buffers are as wide as the clipped
 * area, and without memory for them nothing is drawn.
 */
#include "platform/gfx/raster/bitmap_painter.h"

#include <optional>
#include <utility>

#include "platform/gfx/raster/color_matrix_filter.h"
#include "platform/gfx/raster/pixel_mapper.h"
#include "platform/gfx/raster/pixel_rows.h"

namespace {

// A place between two neighbouring rows or columns of the source.
struct Tap {
  int32_t first;
  int32_t second;
  uint32_t weight;  // of the second, 0 to 255

  // Rounds to 8 fraction bits: 2.75 becomes 704, which is index 2 with weight 192. The shift
  // rounds down, so -0.25 gives index -1 with weight 192. The lower bound of -2 leaves both taps
  // before column 0, so far-off positions still count as outside.
  static Tap At(int64_t fixed) {
    constexpr int kWeightShift = PixelMapper::kFractionBits - 8;
    const int64_t rounded = (fixed + (1 << (kWeightShift - 1))) >> kWeightShift;
    const auto index = static_cast<int32_t>(std::clamp<int64_t>(rounded >> 8, -2, INT16_MAX));
    return {index, index + 1, static_cast<uint32_t>(rounded & 0xFF)};
  }
  // Repeats the edge pixel beyond the border: with the range 0 to 4, taps 3 and 4 both become 3.
  // The range must not be empty.
  Tap clamped(int32_t begin, int32_t end) const {
    return {std::clamp(first, begin, end - 1), std::clamp(second, begin, end - 1), weight};
  }
};

// Takes rows of source pixels through the paint onto an area of the target.
class RowWriter {
 public:
  RowWriter(const DrawTarget& target, const SkIRect& area, const SkPaint* paint, bool opaque)
      : target_(target), area_(area), alpha_(paint ? AlphaOf(paint->color) : kOpaqueAlpha) {
    if (paint && paint->colorMatrix) {
      filter_.emplace(*paint->colorMatrix);
      filtered_ = HeapArray<SkPixel>(area.width());
    }
    // Copying gives the same result as blending only for opaque pixels at full alpha. A colour
    // matrix can lower alpha, so its output is blended even when the bitmap is opaque.
    copies_ = opaque && alpha_ == kOpaqueAlpha && !filter_;
  }

  void write(int32_t y, const SkPixel* pixels) const { write(area_.left, area_.right, y, pixels); }

  void write(int32_t left, int32_t right, int32_t y, const SkPixel* pixels) const {
    if (filter_) {
      if (!filtered_) return;
      filter_->filterRow(filtered_.span().first(right - left), pixels);
      pixels = filtered_.data();
    }
    // A run may start right of `left` because of the clip or the mask, so the source pointer moves
    // along: with left 10, a run at 14 reads pixels[4].
    target_.forEachRun(left, right, y, [&](int32_t x, std::span<SkPixel> run) {
      if (copies_) return CopyRow(run, pixels + (x - left));
      BlendRow(run, pixels + (x - left), alpha_);
    });
  }

 private:
  const DrawTarget& target_;
  SkIRect area_;
  uint32_t alpha_;
  bool copies_;
  std::optional<ColorMatrixFilter> filter_;
  HeapArray<SkPixel> filtered_;
};

// A source row at the width of the destination, kept while destination rows lie next to it.
class StretchedRow {
 public:
  explicit StretchedRow(size_t width) : pixels_(width) {}

  bool isValid() const { return static_cast<bool>(pixels_); }
  bool holds(int32_t y) const { return y == y_; }

  // Only `y` is compared with the cached row, so one object must be given the same bitmap and
  // columns throughout.
  const SkPixel* load(const SkBitmap& bitmap, int32_t y, std::span<const Tap> columns) {
    if (std::exchange(y_, y) == y) return pixels_.data();
    const SkPixel* const source = bitmap.row(y);
    SkPixel* out = pixels_.data();
    for (const Tap& tap : columns) {
      const SkPixel first = source[tap.first];
      const SkPixel second = source[tap.second];
      *out++ = first == second ? first : MixPixels(first, second, tap.weight);
    }
    return pixels_.data();
  }

 private:
  HeapArray<SkPixel> pixels_;
  int32_t y_ = -1;
};

void PaintTranslated(const DrawTarget& target, const SkBitmap& bitmap, const SkIRect& source,
                     const SkMatrix& matrix, const SkPaint* paint) {
  const int32_t dx = RoundToPixel(matrix.dx);
  const int32_t dy = RoundToPixel(matrix.dy);
  const SkIRect area = source.translated(dx, dy).intersection(target.clip);
  const RowWriter writer(target, area, paint, bitmap.isOpaque());
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // Target column area.left shows source column area.left - dx: with dx 10 and a clip starting
    // at 12, reading begins at column 2.
    writer.write(y, bitmap.row(y - dy) + (area.left - dx));
  }
}

void PaintStretched(const DrawTarget& target, const SkBitmap& bitmap, const SkIRect& source,
                    const SkIRect& area, const PixelMapper& toSource, const SkPaint* paint) {
  const HeapArray<Tap> columns(area.width());
  const HeapArray<SkPixel> mixed(area.width());
  StretchedRow upper(area.width());
  StretchedRow lower(area.width());
  if (!columns || !mixed || !upper.isValid() || !lower.isValid()) return;
  // Under an axis-aligned matrix the source column does not depend on y, so the taps of row 0
  // serve for the whole area.
  for (int32_t x = area.left; x < area.right; ++x) {
    columns[x - area.left] = Tap::At(toSource.mapX(x, 0)).clamped(source.left, source.right);
  }

  const RowWriter writer(target, area, paint, bitmap.isOpaque());
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const Tap rows = Tap::At(toSource.mapY(0, y)).clamped(source.top, source.bottom);
    // Going from source rows 3 and 4 to 4 and 5, the old lower row becomes the upper one, and only
    // row 5 has to be stretched.
    if (lower.holds(rows.first)) std::swap(upper, lower);
    const SkPixel* pixels = upper.load(bitmap, rows.first, columns.span());
    if (rows.weight != 0 && rows.first != rows.second) {
      MixRows(mixed.span(), pixels, lower.load(bitmap, rows.second, columns.span()), rows.weight);
      pixels = mixed.data();
    }
    writer.write(y, pixels);
  }
}

// The source fades into nothing around it, which smooths its slanted edges.
void PaintRotated(const DrawTarget& target, const SkBitmap& bitmap, const SkIRect& source,
                  const SkIRect& area, const PixelMapper& toSource, const SkPaint* paint) {
  const HeapArray<SkPixel> sampled(area.width());
  if (!sampled) return;
  // Edge pixels are mixed with transparent ones, so even an opaque bitmap must be blended here.
  const RowWriter writer(target, area, paint, false);
  // A first tap one before the source still has its second tap inside. For columns 0 to 3, first
  // taps from -1 to 3 therefore contribute.
  const SkIRect reach{source.left - 1, source.top - 1, source.right, source.bottom};
  const auto fetch = [&](int32_t x, int32_t y) -> SkPixel {
    return source.contains(x, y) ? bitmap.row(y)[x] : 0;
  };

  for (int32_t y = area.top; y < area.bottom; ++y) {
    // The source is convex, so the pixels that it reaches in a row are one run.
    int32_t count = 0;
    // Hits are packed from the start of `sampled`, so the run begins at end - count. A row without
    // hits writes an empty run.
    int32_t end = area.left;
    for (int32_t x = area.left; x < area.right; ++x) {
      const Tap u = Tap::At(toSource.mapX(x, y));
      const Tap v = Tap::At(toSource.mapY(x, y));
      if (!reach.contains(u.first, v.first)) continue;
      sampled[count++] = MixPixels(
          MixPixels(fetch(u.first, v.first), fetch(u.second, v.first), u.weight),
          MixPixels(fetch(u.first, v.second), fetch(u.second, v.second), u.weight), v.weight);
      end = x + 1;
    }
    writer.write(end - count, end, y, sampled.data());
  }
}

}  // namespace

void PaintBitmap(const DrawTarget& target, const SkBitmap& bitmap, const SkIRect& source,
                 const SkMatrix& matrix, const SkPaint* paint) {
  if (!bitmap.hasPixels() || source.isEmpty() || (paint && AlphaOf(paint->color) == 0)) return;
  if (matrix.isTranslation()) return PaintTranslated(target, bitmap, source, matrix, paint);

  const auto inverse = matrix.inverted();
  // A matrix that flattens the image has no inverse and leaves no area to paint.
  if (!inverse) return;
  // Taps count from the centre of the first source pixel.
  const PixelMapper toSource(SkMatrix::MakeTranslate(-0.5f, -0.5f) * *inverse);
  const SkRect covered = matrix.mapRect(SkRect::Make(source));
  // Stretched images end on whole pixels, so their area is rounded to the nearest. Rotated ones
  // fade out at the edges and need each pixel they touch, hence the rounding outwards.
  if (matrix.isAxisAligned()) {
    PaintStretched(target, bitmap, source, RoundRect(covered).intersection(target.clip), toSource,
                   paint);
  } else {
    PaintRotated(target, bitmap, source, RoundRectOut(covered).intersection(target.clip), toSource,
                 paint);
  }
}

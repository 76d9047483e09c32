/*
 * Allocates coverage masks and blurs them. A blur copies the mask into a larger one with room for
 * the spread, runs box averages back and forth between it and a scratch buffer of equal size, and
 * for styles other than Normal combines the result with the original shape.
 */
#include "platform/gfx/raster/coverage_mask.h"

#include <algorithm>

namespace {

// Averages each row of a width x height image over 2 * radius + 1 bytes with a running sum, and
// writes it as a column. Two calls thus blur both ways and turn the image back.
void BoxBlurTransposing(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                        int32_t radius) {
  constexpr uint32_t kShift = 24;
  // Replaces a division per pixel. The sum is at most 255 * (2 * radius + 1), so the product plus
  // the rounding half stays within 32 bits.
  const uint32_t reciprocal = (1u << kShift) / (2 * radius + 1);
  for (int32_t y = 0; y < height; ++y, source += width) {
    uint32_t sum = 0;
    // Starts with the bytes ahead of x = 0. The loop adds the byte at x + radius before writing
    // and drops x - radius after, and bytes beyond the ends count as 0: with radius 1, the row 0,
    // 255, 0 becomes 85, 85, 85.
    for (int32_t x = 0; x < std::min(radius, width); ++x) sum += source[x];
    uint8_t* out = destination + y;
    for (int32_t x = 0; x < width; ++x, out += height) {
      if (x + radius < width) sum += source[x + radius];
      *out = (sum * reciprocal + (1u << (kShift - 1))) >> kShift;
      if (x >= radius) sum -= source[x - radius];
    }
  }
}

uint8_t ApplyBlurStyle(BlurStyle style, uint32_t blurred, uint32_t shape) {
  switch (style) {
    // Only the part that the shape leaves free takes the blur, so the sum cannot pass 255.
    case BlurStyle::Solid: return shape + MultiplyAlpha(blurred, kFullCoverage - shape);
    case BlurStyle::Outer: return MultiplyAlpha(blurred, kFullCoverage - shape);
    case BlurStyle::Inner: return MultiplyAlpha(blurred, shape);
    default: return blurred;
  }
}

}  // namespace

CoverageMask::CoverageMask(const SkIRect& bounds) {
  if (bounds.isEmpty()) return;
  bytes_ = HeapArray<uint8_t>(static_cast<size_t>(bounds.width()) * bounds.height());
  // The bounds are set only once the bytes exist, so isEmpty also reports a failed allocation.
  if (bytes_) bounds_ = bounds;
}

CoverageMask CoverageMask::inflated(int32_t margin) const {
  if (isEmpty()) return {};
  CoverageMask copy(bounds_.inflated(margin));
  if (copy.isEmpty()) return {};
  for (int32_t y = bounds_.top; y < bounds_.bottom; ++y) {
    std::copy_n(at(bounds_.left, y), bounds_.width(), copy.at(bounds_.left, y));
  }
  return copy;
}

CoverageMask CoverageMask::blurred(int32_t reach, BlurStyle style) const {
  CoverageMask result = inflated(reach);
  const HeapArray<uint8_t> turned(result.byteSize());
  if (!turned) return {};

  // Two boxes make a tent, which is close enough to a bell for a shadow.
  const int32_t columns = result.bounds_.width();
  const int32_t rows = result.bounds_.height();
  // The two radii add up to `reach`, the margin just added: 5 splits into 2 and 3. A reach of 1
  // gives 0 and 1, and the 0 is skipped.
  for (const int32_t radius : {reach / 2, reach - reach / 2}) {
    if (radius == 0) continue;
    BoxBlurTransposing(result.bytes_.data(), turned.data(), columns, rows, radius);
    BoxBlurTransposing(turned.data(), result.bytes_.data(), rows, columns, radius);
  }
  if (style == BlurStyle::Normal) return result;

  for (int32_t y = result.bounds_.top; y < result.bounds_.bottom; ++y) {
    uint8_t* out = result.at(result.bounds_.left, y);
    for (int32_t x = result.bounds_.left; x < result.bounds_.right; ++x, ++out) {
      *out = ApplyBlurStyle(style, *out, bounds_.contains(x, y) ? *at(x, y) : 0);
    }
  }
  return result;
}

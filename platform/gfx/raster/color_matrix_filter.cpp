/*
 * Recolours premultiplied pixels in integer arithmetic: each is divided by its alpha, multiplied
 * by the matrix, clamped and premultiplied again.
 */
#include "platform/gfx/raster/color_matrix_filter.h"

#include <algorithm>

namespace {

constexpr int kFractionBits = 12;
constexpr size_t kColumns = 5;

}  // namespace

ColorMatrixFilter::ColorMatrixFilter(const SkColorMatrix& matrix) {
  std::ranges::transform(matrix, factors_.begin(),
                         [](float factor) { return RoundToPixel(factor * (1 << kFractionBits)); });
}

SkPixel ColorMatrixFilter::filter(SkPixel pixel) const {
  const int64_t alpha = AlphaOf(pixel);
  // A 16.16 factor that undoes the premultiplication: red 64 at alpha 128 gives 130560 and then
  // 128. Alpha 0 would divide by zero, so its colour counts as black.
  const int64_t reciprocal = alpha == 0 ? 0 : (int64_t{kOpaqueAlpha} << 16) / alpha;
  const auto straight = [=](uint32_t channel) { return (channel * reciprocal + 0x8000) >> 16; };
  const int64_t red = straight(RedOf(pixel));
  const int64_t green = straight(GreenOf(pixel));
  const int64_t blue = straight(BlueOf(pixel));

  const auto channel = [&](size_t row) {
    const int32_t* const f = &factors_[row * kColumns];
    // The offset f[4] was scaled like the factors, so it adds directly. 64 bits hold the products
    // of large factors.
    const int64_t sum = f[0] * red + f[1] * green + f[2] * blue + f[3] * alpha + f[4];
    const int64_t rounded = (sum + (1 << (kFractionBits - 1))) >> kFractionBits;
    return static_cast<uint32_t>(std::clamp<int64_t>(rounded, 0, UINT8_MAX));
  };
  return Premultiply(MakeArgb(channel(3), channel(0), channel(1), channel(2)));
}

void ColorMatrixFilter::filterRow(std::span<SkPixel> row, const SkPixel* source) const {
  // Flat artwork repeats its pixels.
  SkPixel last = 0;
  // Not simply 0, since an alpha offset can make transparent pixels visible.
  SkPixel filtered = filter(last);
  for (SkPixel& out : row) {
    const SkPixel pixel = *source++;
    if (pixel != last) filtered = filter(last = pixel);
    out = filtered;
  }
}

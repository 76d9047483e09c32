#include "gui/view/box_blur.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kRadius = 10;
constexpr int32_t kWindow = 2 * kRadius + 1;

constexpr auto kAverageOfSum = [] {
  std::array<uint8_t, 256 * kWindow> table{};
  for (size_t sum = 0; sum < table.size(); ++sum) table[sum] = static_cast<uint8_t>(sum / kWindow);
  return table;
}();

// Red, green and blue in 16-bit lanes, so that one addition serves all three.
uint64_t Spread(SkPixel pixel) {
  return uint64_t{RedOf(pixel)} << 32 | GreenOf(pixel) << 16 | BlueOf(pixel);
}

SkPixel Average(uint64_t sums) {
  return MakeArgb(kOpaqueAlpha, kAverageOfSum[sums >> 32], kAverageOfSum[(sums >> 16) & 0xFFFF],
                  kAverageOfSum[sums & 0xFFFF]);
}

// Blurs each row of `from` into a column of `to`; doing so twice blurs both ways.
void BlurAndTranspose(const SkBitmap& from, SkBitmap& to) {
  const int32_t last = from.width() - 1;
  for (int32_t y = 0; y < from.height(); ++y) {
    const SkPixel* row = from.row(y);
    uint64_t sums = 0;
    for (int32_t x = -kRadius; x <= kRadius; ++x) sums += Spread(row[std::clamp(x, 0, last)]);
    for (int32_t x = 0; x <= last; ++x) {
      to.row(x)[y] = Average(sums);
      sums += Spread(row[std::min(x + kRadius + 1, last)]) - Spread(row[std::max(x - kRadius, 0)]);
    }
  }
}

}  // namespace

void BoxBlur(SkBitmap& bitmap) {
  SkBitmap transposed;
  if (!bitmap.hasPixels() || !transposed.allocPixels(bitmap.height(), bitmap.width())) return;
  BlurAndTranspose(bitmap, transposed);
  BlurAndTranspose(transposed, bitmap);
}

#include "post/logo/scale_image.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// Source positions are 8.8 fixed point.
constexpr int kOne = 256;

int Mix(int from, int to, int fraction) { return from * kOne + (to - from) * fraction; }

}  // namespace

void ScaleImageBilinear(const Pixel* source, size_t sourceWidth, size_t sourceHeight,
                        Pixel* destination, size_t destinationWidth, size_t destinationHeight) {
  if (!sourceWidth || !sourceHeight || !destinationWidth || !destinationHeight) return;
  const size_t stepX = sourceWidth * kOne / destinationWidth;
  const size_t stepY = sourceHeight * kOne / destinationHeight;

  for (size_t y = 0; y < destinationHeight; ++y) {
    const size_t row = y * stepY / kOne;
    const int down = static_cast<int>(y * stepY % kOne);
    const bool hasBelow = row + 1 < sourceHeight;
    for (size_t x = 0; x < destinationWidth; ++x, ++destination) {
      const size_t column = x * stepX / kOne;
      const int across = static_cast<int>(x * stepX % kOne);
      const bool hasRight = column + 1 < sourceWidth;

      // The pixel itself stands in for a neighbour beyond the edge.
      const Pixel* pixel = source + row * sourceWidth + column;
      const Pixel* right = hasRight ? pixel + 1 : pixel;
      const Pixel* below = hasBelow ? pixel + sourceWidth : pixel;
      const Pixel* diagonal = hasRight && hasBelow ? below + 1 : pixel;

      const auto interpolate = [&](uint8_t Pixel::*channel) {
        const int top = Mix(pixel->*channel, right->*channel, across);
        const int bottom = Mix(below->*channel, diagonal->*channel, across);
        destination->*channel = static_cast<uint8_t>(Mix(top, bottom, down) / (kOne * kOne));
      };
      interpolate(&Pixel::Blue);
      interpolate(&Pixel::Green);
      interpolate(&Pixel::Red);
    }
  }
}

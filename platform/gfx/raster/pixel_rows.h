// The inner loops of all drawing. They are integer and work on two pixels a word, because floats
// and byte accesses are many times dearer on an emulated processor. Each fast path gives exactly
// what BlendPixel would, so it does not matter where a clip cuts a row.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/color.h"

// Stores the pixel without blending.
void FillRow(std::span<SkPixel> row, SkPixel pixel);
void BlendColorOverRow(std::span<SkPixel> row, SkPixel pixel);
void BlendColorThroughMask(std::span<SkPixel> row, SkPixel pixel, const uint8_t* coverage);

void CopyRow(std::span<SkPixel> row, const SkPixel* source);
void BlendRow(std::span<SkPixel> row, const SkPixel* source, uint32_t alpha);

// A weight of 0 gives `first`, one of 256 gives `second`.
constexpr SkPixel MixPixels(SkPixel first, SkPixel second, uint32_t weight) {
  constexpr uint32_t kEvenBytes = 0x00FF00FF;
  const uint32_t even = (first & kEvenBytes) * (256 - weight) + (second & kEvenBytes) * weight;
  const uint32_t odd =
      (first >> 8 & kEvenBytes) * (256 - weight) + (second >> 8 & kEvenBytes) * weight;
  return (even >> 8 & kEvenBytes) | (odd & ~kEvenBytes);
}
void MixRows(std::span<SkPixel> row, const SkPixel* first, const SkPixel* second, uint32_t weight);

// An alpha or a coverage of 0 to 255 as a scale for ScalePixel.
constexpr uint32_t AlphaToScale(uint32_t alpha) { return alpha + 1; }

#include "platform/gfx/raster/pixel_rows.h"

#include <cstddef>

namespace {

constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
constexpr uint64_t kPairAlphas = 0xFF000000FF000000;

uint64_t LoadPair(const SkPixel* pixels) {
  uint64_t pair = 0;
  __builtin_memcpy(&pair, pixels, sizeof(pair));
  return pair;
}

void StorePair(SkPixel* pixels, uint64_t pair) { __builtin_memcpy(pixels, &pair, sizeof(pair)); }

constexpr uint64_t MakePair(SkPixel first, SkPixel second) {
  return uint64_t{second} << 32 | first;
}

constexpr uint64_t ScalePair(uint64_t pair, uint64_t scale) {
  return ((pair & kEvenBytes) * scale >> 8 & kEvenBytes) |
         ((pair >> 8 & kEvenBytes) * scale & ~kEvenBytes);
}

[[gnu::always_inline]] inline void BlendPair(SkPixel* destination, uint64_t source) {
  const uint64_t below = LoadPair(destination);
  StorePair(destination,
            MakePair(BlendPixel(source, below), BlendPixel(source >> 32, below >> 32)));
}

// Layers are mostly runs of nothing, of opaque pixels, or of one translucent colour.
[[gnu::always_inline]] inline void BlendFour(SkPixel* destination, uint64_t low, uint64_t high) {
  if ((low & high & kPairAlphas) == kPairAlphas) {
    StorePair(destination, low);
    StorePair(destination + 2, high);
  } else if ((((low ^ high) | (low ^ low << 32) >> 32) & kPairAlphas) == 0) {
    const uint64_t remaining = 256 - (low >> 56);
    StorePair(destination, low + ScalePair(LoadPair(destination), remaining));
    StorePair(destination + 2, high + ScalePair(LoadPair(destination + 2), remaining));
  } else {
    BlendPair(destination, low);
    BlendPair(destination + 2, high);
  }
}

template <bool kFaded>
void BlendRowScaled(std::span<SkPixel> row, const SkPixel* source, uint32_t scale) {
  SkPixel* out = row.data();
  for (SkPixel* const end = out + (row.size() & ~size_t{3}); out != end; out += 4, source += 4) {
    const uint64_t low = LoadPair(source);
    const uint64_t high = LoadPair(source + 2);
    if ((low | high) == 0) continue;
    BlendFour(out, kFaded ? ScalePair(low, scale) : low, kFaded ? ScalePair(high, scale) : high);
  }
  for (size_t i = 0; i < row.size() % 4; ++i) {
    out[i] = BlendPixel(ScalePixel(source[i], scale), out[i]);
  }
}

// Calls pair(i) for every even index that has a neighbour, then last(i) for an odd pixel at the
// end.
[[gnu::always_inline]] inline void ForEachPair(size_t count, auto pair, auto last) {
  const size_t paired = count & ~size_t{1};
#pragma GCC unroll 4
  for (size_t i = 0; i < paired; i += 2) pair(i);
  if (paired != count) last(paired);
}

}  // namespace

void FillRow(std::span<SkPixel> row, SkPixel pixel) {
  SkPixel* const out = row.data();
  ForEachPair(
      row.size(), [=](size_t i) { StorePair(out + i, MakePair(pixel, pixel)); },
      [=](size_t i) { out[i] = pixel; });
}

void BlendColorOverRow(std::span<SkPixel> row, SkPixel pixel) {
  if (pixel == 0) return;
  if (AlphaOf(pixel) == kOpaqueAlpha) return FillRow(row, pixel);
  SkPixel* const out = row.data();
  const uint64_t pair = MakePair(pixel, pixel);
  const uint32_t remaining = 256 - AlphaOf(pixel);
  ForEachPair(
      row.size(),
      [=](size_t i) { StorePair(out + i, pair + ScalePair(LoadPair(out + i), remaining)); },
      [=](size_t i) { out[i] = BlendPixel(pixel, out[i]); });
}

void BlendColorThroughMask(std::span<SkPixel> row, SkPixel pixel, const uint8_t* coverage) {
  for (SkPixel& out : row) {
    const uint32_t covered = *coverage++;
    if (covered != 0) out = BlendPixel(ScalePixel(pixel, AlphaToScale(covered)), out);
  }
}

void CopyRow(std::span<SkPixel> row, const SkPixel* source) {
  SkPixel* const out = row.data();
  ForEachPair(
      row.size(), [=](size_t i) { StorePair(out + i, LoadPair(source + i)); },
      [=](size_t i) { out[i] = source[i]; });
}

void BlendRow(std::span<SkPixel> row, const SkPixel* source, uint32_t alpha) {
  if (alpha == kOpaqueAlpha) {
    BlendRowScaled<false>(row, source, AlphaToScale(alpha));
  } else {
    BlendRowScaled<true>(row, source, AlphaToScale(alpha));
  }
}

void MixRows(std::span<SkPixel> row, const SkPixel* first, const SkPixel* second, uint32_t weight) {
  SkPixel* const out = row.data();
  const uint64_t rest = 256 - weight;
  const auto mixPair = [=](size_t i) {
    const uint64_t a = LoadPair(first + i);
    const uint64_t b = LoadPair(second + i);
    const uint64_t even = (a & kEvenBytes) * rest + (b & kEvenBytes) * weight;
    const uint64_t odd = (a >> 8 & kEvenBytes) * rest + (b >> 8 & kEvenBytes) * weight;
    StorePair(out + i, (even >> 8 & kEvenBytes) | (odd & ~kEvenBytes));
  };
  ForEachPair(row.size(), mixPair,
              [=](size_t i) { out[i] = MixPixels(first[i], second[i], weight); });
}

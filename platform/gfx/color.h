// Colours, pixels and the integer arithmetic on them.
#pragma once

#include <cstdint>

// 0xAARRGGBB with straight alpha: what paints and widgets hold.
using SkColor = uint32_t;
// 0xAARRGGBB with the channels multiplied by alpha: what bitmaps hold. An opaque one is a BLT
// pixel.
using SkPixel = uint32_t;

inline constexpr SkColor kColorTransparent = 0;
inline constexpr SkColor kColorBlack = 0xFF000000;
inline constexpr SkColor kColorWhite = 0xFFFFFFFF;
inline constexpr uint32_t kAlphaMask = 0xFF000000;
inline constexpr uint32_t kOpaqueAlpha = 255;

constexpr uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }
constexpr uint32_t RedOf(uint32_t argb) { return (argb >> 16) & 0xFF; }
constexpr uint32_t GreenOf(uint32_t argb) { return (argb >> 8) & 0xFF; }
constexpr uint32_t BlueOf(uint32_t argb) { return argb & 0xFF; }

constexpr uint32_t MakeArgb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}
constexpr SkColor WithAlpha(SkColor color, uint32_t alpha) {
  return (color & ~kAlphaMask) | alpha << 24;
}

// a * b / 255, rounded, for values of 0 to 255.
constexpr uint32_t MultiplyAlpha(uint32_t a, uint32_t b) {
  const uint32_t product = a * b + 128;
  return (product + (product >> 8)) >> 8;
}

constexpr SkPixel Premultiply(SkColor color) {
  const uint32_t alpha = AlphaOf(color);
  if (alpha == kOpaqueAlpha) return color;
  return MakeArgb(alpha, MultiplyAlpha(RedOf(color), alpha), MultiplyAlpha(GreenOf(color), alpha),
                  MultiplyAlpha(BlueOf(color), alpha));
}

// All four channels times scale / 256, for a scale of 0 to 256.
constexpr SkPixel ScalePixel(SkPixel pixel, uint32_t scale) {
  constexpr uint32_t kEvenBytes = 0x00FF00FF;
  return (((pixel & kEvenBytes) * scale >> 8) & kEvenBytes) |
         (((pixel >> 8) & kEvenBytes) * scale & ~kEvenBytes);
}

// Source over. An opaque destination stays exactly opaque.
constexpr SkPixel BlendPixel(SkPixel source, SkPixel destination) {
  return source + ScalePixel(destination, 256 - AlphaOf(source));
}

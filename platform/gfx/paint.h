#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

class SkTypeface;

enum class PaintStyle : uint8_t { Fill, Stroke };

enum class BlurStyle : uint8_t {
  Normal = 0,  // soft on both sides of the outline
  Solid = 1,   // the shape itself, with the blur around it
  Outer = 2,   // the blur around the shape, nothing inside
  Inner = 3,   // the blur inside the shape, nothing around it
};

// Blurs the coverage of a shape or of text. The blur reaches `radius` pixels beyond the outline;
// a radius of 0 or less is no filter.
struct SkBlurMaskFilter {
  float radius = 0;
  BlurStyle style = BlurStyle::Normal;
};

// Runs from `inner` at the centre to `outer` at the radius and beyond. With a radius of 0 or less
// the paint's plain colour is used.
struct SkRadialGradient {
  SkPoint center;
  float radius = 0;
  SkColor inner = kColorTransparent;
  SkColor outer = kColorTransparent;
};

// Four rows, giving red, green, blue and alpha. Each holds the factors of straight red, green, blue
// and alpha, then an offset on the scale of 0 to 255.
using SkColorMatrix = std::array<float, 20>;

// How to draw. A plain value: `SkPaint{.color = 0xFFF2B700, .antiAlias = true}`.
struct SkPaint {
  // Bitmaps and gradients take only its alpha.
  SkColor color = kColorBlack;
  // Of shapes; text is always anti-aliased.
  bool antiAlias = false;
  PaintStyle style = PaintStyle::Fill;
  // 0 is a hairline: one pixel wide at any scale.
  float strokeWidth = 0;

  // The height of the em square in pixels.
  float textSize = 12;
  // Not owned; null is the built-in font.
  const SkTypeface* typeface = nullptr;

  SkBlurMaskFilter blur = {};
  // Colours shapes, not text.
  std::optional<SkRadialGradient> gradient = std::nullopt;
  // Recolours bitmaps, before the paint's alpha applies.
  std::optional<SkColorMatrix> colorMatrix = std::nullopt;
};

#include "platform/gfx/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <random>

#include "platform/gfx/glyph_cache.h"
#include "platform/gfx/typeface.h"

namespace {

using Drawing = std::function<void(SkCanvas&)>;

constexpr SkColor kAmber = 0xFFF2B700;
constexpr SkColor kCyan = 0xFF1CECFE;
constexpr SkPaint kWhite{.color = kColorWhite};
constexpr SkPaint kSmoothWhite{.color = kColorWhite, .antiAlias = true};

SkBitmap Draw(int32_t width, int32_t height, const Drawing& drawing) {
  SkBitmap bitmap;
  bitmap.allocPixels(width, height);
  SkCanvas canvas(bitmap);
  drawing(canvas);
  return bitmap;
}

// A character a pixel by alpha: '.' none, '+' some, '#' full. Rows end with a blank.
std::string Picture(const SkBitmap& bitmap) {
  std::string picture;
  for (int32_t y = 0; y < bitmap.height(); ++y) {
    for (const SkPixel pixel : std::span(bitmap.row(y), bitmap.width())) {
      picture += AlphaOf(pixel) == 0 ? '.' : AlphaOf(pixel) == kOpaqueAlpha ? '#' : '+';
    }
    picture += ' ';
  }
  return picture;
}

double CoveredArea(const SkBitmap& bitmap) {
  double area = 0;
  for (const SkPixel pixel : bitmap.pixels()) area += AlphaOf(pixel) / 255.0;
  return area;
}

int LargestDifference(std::span<const SkPixel> first, std::span<const SkPixel> second) {
  int largest = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    for (const int shift : {0, 8, 16, 24}) {
      const int difference =
          static_cast<uint8_t>(first[i] >> shift) - static_cast<uint8_t>(second[i] >> shift);
      largest = std::max(largest, std::abs(difference));
    }
  }
  return largest;
}

// Short runs of transparent, opaque and translucent pixels, which take every fast path.
SkBitmap Patchwork(int32_t width, int32_t height) {
  std::mt19937 random(1);
  SkBitmap bitmap;
  bitmap.allocPixels(width, height);
  uint32_t alpha = 0;
  for (SkPixel& pixel : bitmap.pixels()) {
    if (random() % 5 == 0) alpha = std::array<uint32_t, 3>{0, 255, uint8_t(random())}[random() % 3];
    pixel = Premultiply(WithAlpha(random(), alpha));
  }
  return bitmap;
}

void DrawEverything(SkCanvas& canvas) {
  const SkBitmap image = Patchwork(23, 17);
  const SkPaint faded{.color = 0x90000000};
  const SkPaint tinted{
      .colorMatrix = SkColorMatrix{0, 1, 0, 0, 9, 1, 0, 0, 0, 0, 0, 0, .5f, 0, 0, 0, 0, 0, 1, 0}};
  const SkPoint zigzag[] = {{5, 110}, {30, 60}, {30, 60}, {70, 95}, {150, 70}, {120, 118}};

  canvas.drawPaint({.color = 0xFF202830});
  canvas.drawBitmapRect(image, nullptr, {3, 2, 140, 90}, &faded);
  canvas.drawBitmapRect(image, nullptr, {141, 2, 155, 11});
  canvas.drawBitmap(image, 131, 31, &tinted);
  canvas.drawRoundRect({10, 10, 110, 70}, 6, {.antiAlias = true, .blur = {8, BlurStyle::Outer}});
  canvas.drawRoundRect({10, 10, 110, 70}, 6, {kAmber, true, PaintStyle::Stroke, 1});
  canvas.drawRect({12.5f, 30.25f, 90.5f, 50}, {0x80FFFFFF, true});
  canvas.drawPolyline(zigzag, {.color = kCyan, .strokeWidth = 2});
  canvas.drawPolyline(zigzag, {.color = 0x77FFFFFF, .antiAlias = true, .blur = {3}});
  canvas.drawLine({0, 100}, {160, 100},
                  {.strokeWidth = 5, .gradient = SkRadialGradient{{80, 100}, 80, kAmber, 0}});
  canvas.drawText(u"Zelt 42°", 14, 45,
                  {.color = kCyan, .textSize = 18, .blur = {2, BlurStyle::Solid}});

  const SkCanvasSaver saver(canvas);
  canvas.rotate(33, 80, 60);
  canvas.clipRect({30, 20, 150, 100});
  canvas.clipPath(zigzag);
  canvas.drawBitmapRect(image, nullptr, {40, 50, 140, 110}, &faded);
  canvas.drawText(u"900", 90, 100, {.color = kColorWhite, .textSize = 20});
}

TEST(Canvas, ClipNeverChangesThePixelsInsideIt) {
  const SkBitmap full = Draw(160, 120, DrawEverything);
  std::mt19937 random(2);
  for (int round = 0; round < 60; ++round) {
    const auto clip =
        SkIRect::MakeXYWH(random() % 150, random() % 110, 1 + random() % 70, 1 + random() % 50);
    const SkBitmap part = Draw(160, 120, [&](SkCanvas& canvas) {
      canvas.clipRect(SkRect::Make(clip));
      DrawEverything(canvas);
    });
    for (int32_t y = 0; y < full.height(); ++y) {
      for (int32_t x = 0; x < full.width(); ++x) {
        ASSERT_EQ(part.row(y)[x], clip.contains(x, y) ? full.row(y)[x] : 0) << x << ", " << y;
      }
    }
  }
}

TEST(Canvas, ShapesLandOnTheRightPixels) {
  static constexpr SkPoint kCorner[] = {{0, 1}, {3, 1}, {3, 4}};
  static constexpr SkPoint kTriangle[] = {{0, 0}, {5, 4}, {0, 4}};
  const std::pair<Drawing, const char*> cases[] = {
      {[](auto& c) {
         c.drawRect({1, 1, 4, 3}, kSmoothWhite);
       },
       "..... .###. .###. ..... "},
      {[](auto& c) {
         c.drawRect({.5f, 1, 4, 2.5f}, kSmoothWhite);
       },
       "..... +###. ++++. ..... "},
      {[](auto& c) {
         c.drawRect({1, 1, 4, 3}, {kColorWhite, true, PaintStyle::Stroke, 1});
       },
       "+++++ +++++ +++++ +++++ "},
      {[](auto& c) {
         c.drawRect({0, 0, 4, 3}, {kColorWhite, false, PaintStyle::Stroke, 1});
       },
       "##### #...# #...# ##### "},
      {[](auto& c) {
         c.drawRoundRect({0, 0, 5, 4}, 1, kSmoothWhite);
       },
       "+###+ ##### ##### +###+ "},
      {[](auto& c) {
         c.drawLine({0, 3}, {5, 3}, kWhite);
       },
       "..... ..... ..... ##### "},
      {[](auto& c) {
         c.drawLine({2, 1}, {2, 4}, {.strokeWidth = 3});
       },
       "..... .###. .###. .###. "},
      {[](auto& c) { c.drawPolyline(kCorner, {.strokeWidth = 2}); }, "####. ####. ..##. ..##. "},
      {[](auto& c) { c.clipPath(kTriangle), c.drawPaint(kWhite); }, "#.... ##... ###.. ####. "},
      {[](auto& c) {
         c.scale(2, 1), c.translate(1, 1), c.drawRect({0, 0, 1, 1}, kWhite);
       },
       "..... ..##. ..... ..... "},
      {[](auto& c) {
         c.rotate(90, 2, 2), c.drawRect({0, 0, 3, 1}, kWhite);
       },
       "...#. ...#. ...#. ..... "},
      {[](auto& c) {
         c.drawRoundRect({-1e9f, 1, 1e9f, 1e30f}, 2, kSmoothWhite);
       },
       "..... ##### ##### ##### "},
      {[](auto& c) {
         c.clipRect({0, 0, 4, 2});
         c.save(), c.clipPath(kTriangle), c.translate(9, 9);
         c.save(), c.clipRect({}), c.restore(), c.restore();
         c.drawRect({1, 0, 5, 4}, kWhite);
       },
       ".###. .###. ..... ..... "},
  };
  for (const auto& [drawing, picture] : cases) EXPECT_EQ(Picture(Draw(5, 4, drawing)), picture);

  const SkBitmap disc = Draw(40, 40, [](auto& c) {
    c.drawRoundRect({0, 0, 40, 40}, 99, kSmoothWhite);
  });
  EXPECT_NEAR(CoveredArea(disc), std::numbers::pi * 20 * 20, 8);
}

TEST(Canvas, BlendingFollowsSourceOverAndKeepsAnOpaqueFrameOpaque) {
  const SkBitmap image = Patchwork(67, 9);
  for (const uint32_t alpha : {255, 128, 1}) {
    const SkPaint paint{.color = alpha << 24};
    const SkBitmap result = Draw(67, 9, [&](SkCanvas& canvas) {
      canvas.drawPaint({.color = kAmber});
      canvas.drawBitmap(image, 0, 0, &paint);
    });
    std::vector<SkPixel> exact;
    for (const SkPixel pixel : image.pixels()) {
      const auto channel = [&](auto of) {
        const double through = 1 - AlphaOf(pixel) * alpha / 65025.0;
        return static_cast<uint32_t>(of(pixel) * alpha / 255.0 + of(kAmber) * through + 0.5);
      };
      exact.push_back(MakeArgb(255, channel(RedOf), channel(GreenOf), channel(BlueOf)));
    }
    EXPECT_LE(LargestDifference(result.pixels(), exact), 2);
    EXPECT_EQ(Picture(result).find_first_of(".+"), std::string::npos);
  }
}

TEST(Canvas, QuarterTurnMovesPixelsExactly) {
  const SkBitmap image = Patchwork(12, 12);
  const SkBitmap turned = Draw(12, 12, [&](SkCanvas& canvas) {
    canvas.rotate(90, 6, 6);
    canvas.drawBitmap(image, 0, 0);
  });
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 12; ++x) ASSERT_EQ(turned.row(x)[11 - y], image.row(y)[x]);
  }
}

TEST(Canvas, StretchingInterpolatesAndStaysInsideTheSourcePart) {
  const SkBitmap image = Draw(4, 1, [](SkCanvas& canvas) {
    canvas.drawPaint({.color = kAmber});
    canvas.drawRect({1, 0, 2, 1}, {.color = kColorBlack});
    canvas.drawRect({2, 0, 3, 1}, {.color = 0xFF000080});
  });
  const SkIRect middle{1, 0, 3, 1};
  const SkBitmap result = Draw(4, 3, [&](SkCanvas& canvas) {
    canvas.drawBitmapRect(image, &middle, {0, 0, 4, 3});
  });
  EXPECT_EQ(std::vector(result.row(2), result.row(2) + 4),
            (std::vector<SkPixel>{0xFF000000, 0xFF000020, 0xFF000060, 0xFF000080}));
}

TEST(Canvas, ColorMatrixWorksOnStraightColours) {
  const SkBitmap image =
      Draw(1, 1, [](SkCanvas& canvas) { canvas.drawPaint({.color = 0x80FF0000}); });
  const SkPaint paint{.colorMatrix = SkColorMatrix{-1,  0, 0, 0, 0,    // clamped to 0
                                                   .5f, 0, 0, 0, 0,    // half the red
                                                   0,   0, 0, 0, 16,   // a constant
                                                   0,   0, 0, 4, 0}};  // clamped to 255
  const SkBitmap result =
      Draw(1, 1, [&](SkCanvas& canvas) { canvas.drawBitmap(image, 0, 0, &paint); });
  EXPECT_EQ(result.pixels()[0], 0xFF008010);
}

TEST(Canvas, GradientFadesWithTheDistanceUnlessItHasNoRadius) {
  const auto line = [](float radius) {
    const SkPaint paint{.color = kCyan,
                        .gradient = SkRadialGradient{{0, 0}, radius, kColorWhite, 0}};
    return Draw(100, 1, [&](SkCanvas& canvas) { canvas.drawLine({0, 0}, {100, 0}, paint); });
  };
  const SkBitmap faded = line(80);
  const SkPixel samples[] = {faded.row(0)[0], faded.row(0)[40], faded.row(0)[90]};
  EXPECT_LE(LargestDifference(samples, std::array<SkPixel, 3>{kColorWhite, 0x80404040, 0}), 5);
  EXPECT_EQ(line(0).row(0)[90], kCyan);
}

TEST(Canvas, BlurStylesKeepTheirSideOfTheOutline) {
  const std::pair<BlurStyle, const char*> cases[] = {
      {BlurStyle::Normal, "..++++++####++++++.."},
      {BlurStyle::Solid, "..+++##########+++.."},
      {BlurStyle::Outer, "..+++..........+++.."},
      {BlurStyle::Inner, ".....+++####+++....."},
  };
  for (const auto& [style, row] : cases) {
    const SkPaint paint{.blur = {3, style}};
    const SkBitmap result = Draw(20, 1, [&](SkCanvas& canvas) {
      canvas.drawRect({5, -20, 15, 20}, paint);
    });
    EXPECT_EQ(Picture(result).substr(0, 20), row);
  }
}

TEST(Canvas, StretchedShadowEqualsOneBlurredWhole) {
  const SkPaint paint{.antiAlias = true, .blur = {6, BlurStyle::Outer}};
  for (const SkRect box : {SkRect{10, 10, 110, 70}, SkRect{10.5f, 37, 109.5f, 43}}) {
    const auto shadow = [&](SkCanvas& canvas) { canvas.drawRoundRect(box, 8, paint); };
    // A mirror takes the general path and leaves this symmetric box where it is.
    const SkBitmap whole = Draw(120, 80, [&](SkCanvas& canvas) {
      canvas.translate(120, 0);
      canvas.scale(-1, 1);
      shadow(canvas);
    });
    EXPECT_GT(CoveredArea(whole), 100);
    EXPECT_LE(LargestDifference(Draw(120, 80, shadow).pixels(), whole.pixels()), 2);
  }
}

TEST(Text, DrawnByCharacterItEqualsTheWholeLineAndFitsItsMetrics) {
  constexpr std::u16string_view kText = u"Zé\tЖg°→\U0001F600";
  const SkPaint paint{.textSize = 18};
  const SkFontMetrics font = SkGlyphCache(paint).fontMetrics();
  const SkBitmap whole =
      Draw(120, 40, [&](SkCanvas& canvas) { canvas.drawText(kText, 2, 25, paint); });
  EXPECT_GT(CoveredArea(whole), 100);

  SkGraphics::SetFontCacheUsed(0);
  EXPECT_EQ(SkGraphics::GetFontCacheUsed(), 0u);
  const SkBitmap pieces = Draw(120, 40, [&](SkCanvas& canvas) {
    canvas.clipRect({0, 25 + font.ascent, 120, 25 + font.descent});
    float x = 2;
    for (auto rest = kText; !rest.empty();) {
      const auto before = rest;
      const int32_t advance = SkGlyphCache(paint).glyphMetrics(TakeCharacter(rest)).advance;
      canvas.drawText(before.substr(0, before.size() - rest.size()), x, 25, paint);
      x += static_cast<float>(advance) / 65536;
    }
  });
  EXPECT_EQ(Picture(pieces), Picture(whole));
}

TEST(Text, TypefaceComesFromAStreamAndTakesItsGlyphsWithIt) {
  const uint8_t garbage[64] = {0, 1, 0, 0, 0, 2};
  SkMemoryStream notAFont(garbage);
  EXPECT_EQ(SkFontHost::CreateTypefaceFromStream(notAFont), nullptr);

  SkFontHost::Release();
  SkFILEStream file(kBuiltinFontName);
  auto typeface = SkFontHost::CreateTypefaceFromStream(file);
  ASSERT_NE(typeface, nullptr);
  SkFontHost::Release();  // must leave the engine to the open typeface
  EXPECT_GT(SkGlyphCache({.typeface = typeface.get()}).glyphMetrics(U'W').advance, 0);
  typeface.reset();
  EXPECT_EQ(SkGraphics::GetFontCacheUsed(), 0u);
}

}  // namespace

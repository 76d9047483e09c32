#include "gui/view/layer.h"

#include <algorithm>
#include <cstring>

#include "gui/core/singleton.h"
#include "gui/view/screen_surface.h"

int64_t gLayerBytes = 0;

namespace {

// Firmware pool is slow with big blocks, so views draw into one bitmap that is kept, transparent,
// between uses. It is a little higher than the screen, as some pages are.
class Scratch {
 public:
  // An update that nests in another finds the shared bitmap gone and makes its own.
  Scratch() : bitmap_(std::exchange(Singleton<Shared>::Get().bitmap, {})) {
    if (!bitmap_.hasPixels()) bitmap_.allocPixels(gScreenWidth, gScreenHeight + gScreenHeight / 8);
  }
  ~Scratch() { Singleton<Shared>::Get().bitmap = std::move(bitmap_); }
  static void Release() { Singleton<Shared>::Reset(); }

  SkBitmap& Bitmap() { return bitmap_; }
  void Erase(const SkIRect& area) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
      std::memset(bitmap_.row(y) + area.left, 0, area.width() * sizeof(SkPixel));
    }
  }

 private:
  struct Shared {
    SkBitmap bitmap;
  };
  SkBitmap bitmap_;
};

// The bits that all pixels of a run have, and those that any has.
struct BITS {
  SkPixel all = ~0u;
  SkPixel any = 0;

  // The hot loop of an update, hence eight pixels at a time.
  void Add(const SkPixel* pixels, int32_t count) {
    uint64_t wideAll = ~uint64_t{0};
    uint64_t wideAny = 0;
    for (; count >= 8; count -= 8, pixels += 8) {
      uint64_t words[4];
      std::memcpy(words, pixels, sizeof(words));
      wideAll &= words[0] & words[1] & words[2] & words[3];
      wideAny |= words[0] | words[1] | words[2] | words[3];
    }
    all &= static_cast<SkPixel>(wideAll & wideAll >> 32);
    any |= static_cast<SkPixel>(wideAny | wideAny >> 32);
    for (; count > 0; --count, ++pixels) {
      all &= *pixels;
      any |= *pixels;
    }
  }
};

// The bounds of what is not transparent in the bitmap's top-left width x height pixels.
SkIRect FindInk(const SkBitmap& bitmap, int32_t width, int32_t height) {
  SkIRect ink{width, height, 0, 0};
  for (int32_t y = 0; y < height; ++y) {
    const SkPixel* row = bitmap.row(y);
    BITS bits{.any = row[0] | row[width - 1]};
    if (bits.any == 0) bits.Add(row, width);
    if (bits.any == 0) continue;
    int32_t left = 0;
    int32_t right = width;
    while (left < ink.left && row[left] == 0) ++left;
    while (right > ink.right && row[right - 1] == 0) --right;
    ink = {left, std::min(ink.top, y), right, y + 1};
  }
  return ink.isEmpty() ? SkIRect{} : ink;
}

// Draws a part of the view into the bitmap's top-left corner.
void PaintPart(SkBitmap& bitmap, const SkIRect& part, const CLayer::Painter& paint) {
  SkCanvas canvas(bitmap);
  canvas.clipRect(SkRect::MakeWH(part.width(), part.height()));
  canvas.translate(-part.left, -part.top);
  paint(canvas);
}

// Views bigger than the scratch bitmap, such as the column of a long list, are probed tile by tile
// before memory is spent on them; most draw little or nothing.
SkIRect ProbeInk(Scratch& scratch, const SkIRect& whole, const CLayer::Painter& paint) {
  SkBitmap& bitmap = scratch.Bitmap();
  SkIRect ink;
  for (int32_t top = 0; top < whole.bottom; top += bitmap.height()) {
    for (int32_t left = 0; left < whole.right; left += bitmap.width()) {
      const SkIRect tile = whole.intersection(bitmap.bounds().translated(left, top));
      PaintPart(bitmap, tile, paint);
      const SkIRect found = FindInk(bitmap, tile.width(), tile.height());
      scratch.Erase(found);
      ink = ink.joined(found.translated(left, top));
    }
  }
  return ink.isEmpty() ? SkIRect{} : ink;
}

}  // namespace

CLayer::~CLayer() { gLayerBytes -= bitmap_.pixels().size_bytes(); }

void CLayer::ReleaseScratch() { Scratch::Release(); }

std::optional<SkIRect> CLayer::Update(int32_t width, int32_t height, LayerCut cut,
                                      const Painter& paint) {
  const SkIRect whole = SkIRect::MakeWH(width, height);
  if (whole.isEmpty()) return Store({}, {}, {}, cut);
  Scratch scratch;
  SkBitmap& shared = scratch.Bitmap();
  if (!shared.hasPixels()) return std::nullopt;

  if (shared.bounds().contains(whole)) {
    PaintPart(shared, whole, paint);
    const SkIRect ink = cut == LayerCut::Trimmed ? FindInk(shared, width, height) : whole;
    const std::optional<SkIRect> changed = Store(shared, ink, ink, cut);
    scratch.Erase(ink);
    return changed;
  }

  const SkIRect ink = cut == LayerCut::Trimmed ? ProbeInk(scratch, whole, paint) : whole;
  SkBitmap big;
  if (!ink.isEmpty()) {
    if (!big.allocPixels(ink.width(), ink.height())) return std::nullopt;
    PaintPart(big, ink, paint);
  }
  return Store(big, big.bounds(), ink, cut);
}

// Takes `part` of the source as the new ink, into the old pixel memory if the size allows.
std::optional<SkIRect> CLayer::Store(const SkBitmap& source, SkIRect part, const SkIRect& ink,
                                     LayerCut cut) {
  BITS bits;
  for (int32_t y = part.top; y < part.bottom && bits.all >= kAlphaMask; ++y) {
    bits.Add(source.row(y) + part.left, part.width());
  }
  const bool opaque = !part.isEmpty() && bits.all >= kAlphaMask && cut != LayerCut::Writable;
  const bool solid = opaque && bits.all == bits.any && cut == LayerCut::Trimmed;
  if (solid) part = SkIRect::MakeXYWH(part.left, part.top, 1, 1);

  const bool resized = part.width() != bitmap_.width() || part.height() != bitmap_.height();
  if (resized) {
    SkBitmap fresh;
    if (!part.isEmpty() && !fresh.allocPixels(part.width(), part.height())) return std::nullopt;
    gLayerBytes +=
        static_cast<int64_t>(fresh.pixels().size_bytes() - bitmap_.pixels().size_bytes());
    bitmap_ = std::move(fresh);
  }

  SkIRect changed = resized || ink != ink_ ? ink.joined(ink_) : SkIRect{};
  for (int32_t y = 0; y < part.height(); ++y) {
    const SkPixel* row = source.row(part.top + y) + part.left;
    if (!resized && std::memcmp(bitmap_.row(y), row, bitmap_.rowBytes()) == 0) continue;
    std::memcpy(bitmap_.row(y), row, bitmap_.rowBytes());
    changed =
        changed.joined(solid ? ink : SkIRect{ink.left, ink.top + y, ink.right, ink.top + y + 1});
  }
  bitmap_.setIsOpaque(opaque);
  ink_ = ink;
  writable_ = cut == LayerCut::Writable;
  return changed;
}

void CLayer::Draw(SkCanvas& canvas, int32_t x, int32_t y, uint8_t alpha,
                  const SkColorMatrix* matrix) const {
  if (ink_.isEmpty()) return;
  const SkRect place = SkRect::Make(ink_.translated(x, y));
  if (IsSolid()) {
    canvas.drawRect(place, {.color = WithAlpha(bitmap_.pixels()[0], alpha)});
    return;
  }
  SkPaint paint{.color = WithAlpha(kColorBlack, alpha)};
  if (matrix) paint.colorMatrix = *matrix;
  canvas.drawBitmap(bitmap_, place.left, place.top,
                    alpha == kOpaqueAlpha && !matrix ? nullptr : &paint);
}

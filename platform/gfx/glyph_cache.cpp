#include "platform/gfx/glyph_cache.h"

#include <freetype/ftsizes.h>

#include <algorithm>

#include "platform/gfx/raster/glyph_strike.h"

namespace {

constexpr size_t kCacheBudget = 2 << 20;
constexpr int32_t kMaxTextSize = 512;
constexpr SkIRect kMaxGlyphBounds = SkIRect{}.inflated(4 * kMaxTextSize);

// Most recently used first. Never destroyed, as typefaces with static lifetime still look into it.
std::vector<std::unique_ptr<GlyphStrike>>& Strikes() {
  static auto* const strikes = new std::vector<std::unique_ptr<GlyphStrike>>;
  return *strikes;
}

FT_Size CreateSize(FT_Face face, int32_t emSize) {
  FT_Size size = nullptr;
  if (FT_New_Size(face, &size) != FT_Err_Ok) return nullptr;
  FT_Activate_Size(size);
  constexpr FT_UInt kOnePointPerPixel = 72;
  if (FT_Set_Char_Size(face, 0, emSize, kOnePointPerPixel, kOnePointPerPixel) != FT_Err_Ok) {
    FT_Done_Size(size);
    return nullptr;
  }
  return size;
}

int32_t WholePixels(FT_Pos subpixels) {
  return static_cast<int32_t>((subpixels + kSubpixelsPerPixel / 2) >> 6);
}

}  // namespace

GlyphStrike* GlyphStrike::Find(const SkPaint& paint) {
  const SkTypeface* const typeface =
      paint.typeface ? paint.typeface : SkFontHost::DefaultTypeface();
  const int32_t emSize = RoundToPixel(paint.textSize * kSubpixelsPerPixel);
  if (!typeface || emSize <= 0 || emSize > kMaxTextSize * kSubpixelsPerPixel) return nullptr;

  auto& strikes = Strikes();
  const auto found = std::ranges::find_if(strikes, [&](const auto& strike) {
    return &strike->typeface_ == typeface && strike->emSize_ == emSize;
  });
  if (found != strikes.end()) {
    std::rotate(strikes.begin(), found, found + 1);
    return strikes.front().get();
  }

  SkGraphics::SetFontCacheUsed(kCacheBudget);
  const FT_Size size = CreateSize(typeface->face(), emSize);
  if (!size) return nullptr;
  strikes.insert(strikes.begin(), std::make_unique<GlyphStrike>(*typeface, size, emSize));
  return strikes.front().get();
}

void GlyphStrike::DropAllOf(const SkTypeface& typeface) {
  std::erase_if(Strikes(), [&](const auto& strike) { return &strike->typeface_ == &typeface; });
}

GlyphStrike::GlyphStrike(const SkTypeface& typeface, FT_Size size, int32_t emSize)
    : typeface_(typeface), size_(size), emSize_(emSize) {}

GlyphStrike::~GlyphStrike() { FT_Done_Size(size_); }

const Glyph& GlyphStrike::glyph(char32_t character) {
  auto& bucket = buckets_[character % buckets_.size()];
  const auto found = std::ranges::find(bucket, character, &Glyph::character);
  if (found != bucket.end()) return *found;
  bucket.push_back(render(character));
  byteSize_ += sizeof(Glyph) + bucket.back().mask.byteSize();
  return bucket.back();
}

bool GlyphStrike::loadIntoSlot(char32_t character, FT_Int32 flags) const {
  if (character < U' ') return false;
  FT_Activate_Size(size_);
  return FT_Load_Char(typeface_.face(), character, flags | FT_LOAD_NO_BITMAP) == FT_Err_Ok;
}

// A font's y axis points up.
Outline GlyphStrike::slotOutline() const {
  return Outline(typeface_.face()->glyph->outline).transformed(SkMatrix::MakeScale(1, -1));
}

Glyph GlyphStrike::render(char32_t character) const {
  Glyph glyph;
  glyph.character = character;
  // Light hinting sharpens horizontal strokes and leaves the shapes as they were designed.
  if (!loadIntoSlot(character, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT)) return glyph;
  const FT_GlyphSlot slot = typeface_.face()->glyph;
  glyph.metrics = {.advance = WholePixels(slot->advance.x) << 16,
                   .lsbDelta = static_cast<int16_t>(slot->lsb_delta),
                   .rsbDelta = static_cast<int16_t>(slot->rsb_delta)};
  glyph.mask = slotOutline().toMask(kMaxGlyphBounds, true);
  return glyph;
}

Outline GlyphStrike::outline(char32_t character) const {
  return loadIntoSlot(character, FT_LOAD_NO_HINTING) ? slotOutline() : Outline();
}

SkFontMetrics GlyphStrike::fontMetrics() const {
  const FT_Face face = typeface_.face();
  const auto toPixels = [this](FT_Long fontUnits) {
    return static_cast<float>(WholePixels(FT_MulFix(fontUnits, size_->metrics.y_scale)));
  };
  return {.ascent = -toPixels(face->ascender),
          .descent = toPixels(-face->descender),
          .leading = toPixels(std::max(face->height - face->ascender + face->descender, 0))};
}

SkGlyphCache::SkGlyphCache(const SkPaint& paint) : strike_(GlyphStrike::Find(paint)) {}

SkGlyphMetrics SkGlyphCache::glyphMetrics(char32_t character) const {
  return strike_ ? strike_->glyph(character).metrics : SkGlyphMetrics{};
}

SkFontMetrics SkGlyphCache::fontMetrics() const {
  return strike_ ? strike_->fontMetrics() : SkFontMetrics{};
}

void SkGraphics::SetFontCacheUsed(size_t bytes) {
  while (GetFontCacheUsed() > bytes) Strikes().pop_back();
  if (Strikes().empty()) Strikes() = std::vector<std::unique_ptr<GlyphStrike>>();
}

size_t SkGraphics::GetFontCacheUsed() {
  size_t used = 0;
  for (const auto& strike : Strikes()) used += strike->byteSize();
  return used;
}

char32_t TakeCharacter(std::u16string_view& text) {
  constexpr char32_t kHighSurrogates = 0xD800;
  constexpr char32_t kLowSurrogates = 0xDC00;
  constexpr char32_t kPayload = 0x3FF;
  constexpr char32_t kFirstPairedCharacter = 0x10000;
  const char32_t first = text.front();
  text.remove_prefix(1);
  if ((first & ~kPayload) != kHighSurrogates || text.empty() ||
      (text.front() & ~kPayload) != kLowSurrogates) {
    return first;
  }
  const char32_t second = text.front();
  text.remove_prefix(1);
  return kFirstPairedCharacter + ((first & kPayload) << 10 | (second & kPayload));
}

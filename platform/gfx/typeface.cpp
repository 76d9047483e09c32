#include "platform/gfx/typeface.h"

#include <utility>

#include "platform/gfx/raster/font_engine.h"
#include "platform/gfx/raster/glyph_strike.h"

namespace {

// Owned; a plain pointer, so that only SkFontHost::Release decides when it goes.
SkTypeface* gDefaultTypeface = nullptr;
size_t gTypefaceCount = 0;

}  // namespace

SkTypeface::SkTypeface(FT_FaceRec_* face, HeapArray<uint8_t> bytes)
    : face_(face), bytes_(std::move(bytes)) {
  ++gTypefaceCount;
}

SkTypeface::~SkTypeface() {
  GlyphStrike::DropAllOf(*this);
  FT_Done_Face(face_);
  --gTypefaceCount;
}

std::unique_ptr<SkTypeface> SkFontHost::CreateTypefaceFromStream(SkStream& stream) {
  HeapArray<uint8_t> storage;
  const std::span<const uint8_t> bytes = stream.readAll(storage);
  FT_Face face = nullptr;
  if (bytes.empty() || bytes.size() > INT32_MAX ||
      FT_New_Memory_Face(GetFontEngine(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                         &face) != FT_Err_Ok) {
    return nullptr;
  }
  auto typeface = std::make_unique<SkTypeface>(face, std::move(storage));
  return FT_IS_SCALABLE(face) ? std::move(typeface) : nullptr;
}

const SkTypeface* SkFontHost::DefaultTypeface() {
  if (!gDefaultTypeface) {
    SkFILEStream stream(kBuiltinFontName);
    gDefaultTypeface = CreateTypefaceFromStream(stream).release();
  }
  return gDefaultTypeface;
}

void SkFontHost::Release() {
  delete std::exchange(gDefaultTypeface, nullptr);
  SkGraphics::SetFontCacheUsed(0);
  if (gTypefaceCount == 0) ReleaseFontEngine();
}

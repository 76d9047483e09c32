#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/heap_array.h"
#include "platform/gfx/stream.h"

struct FT_FaceRec_;

// An open TrueType font. Destroying it also drops its cached glyphs.
class SkTypeface {
 public:
  // Takes over the face and, unless they belong to somebody else, the bytes that it reads.
  SkTypeface(FT_FaceRec_* face, HeapArray<uint8_t> bytes);
  ~SkTypeface();
  SkTypeface(const SkTypeface&) = delete;
  SkTypeface& operator=(const SkTypeface&) = delete;

  FT_FaceRec_* face() const { return face_; }

 private:
  FT_FaceRec_* face_;
  HeapArray<uint8_t> bytes_;
};

class SkFontHost {
 public:
  // Null when the stream holds no usable font. The bytes of a memory stream are read in place and
  // must outlive the typeface; the stream itself need not.
  static std::unique_ptr<SkTypeface> CreateTypefaceFromStream(SkStream& stream);
  // The built-in font, opened on first use; null when that fails.
  static const SkTypeface* DefaultTypeface();
  // Drops the glyph cache and the built-in font, and the font engine too if no typeface is left.
  // All come back on demand.
  static void Release();
};

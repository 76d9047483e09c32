#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/runtime/buffer.h"

// A hash table from byte strings to the bitmaps that it owns.
class CBitmapTable {
 public:
  CBitmapTable() = default;
  CBitmapTable(const CBitmapTable&) = delete;
  CBitmapTable& operator=(const CBitmapTable&) = delete;
  ~CBitmapTable();

  SkBitmap* Find(ByteView key) const;
  // A bitmap already stored under the key is replaced in place, so pointers to it stay good.
  SkBitmap* Store(ByteView key, SkBitmap bitmap);

 private:
  struct ENTRY;
  ENTRY* entries_ = nullptr;
};

#include "gui/images/bitmap_table.h"

#include <vector>

#include "platform/hw/hardware.h"

// Like a failed `new`: these blocks are small and their sizes are ours.
#define uthash_fatal(message) HaltProcessor()
#include <uthash.h>

struct CBitmapTable::ENTRY {
  std::vector<uint8_t> key;
  SkBitmap bitmap;
  UT_hash_handle hh{};
};

CBitmapTable::~CBitmapTable() {
  while (ENTRY* entry = entries_) {
    HASH_DEL(entries_, entry);
    delete entry;
  }
}

SkBitmap* CBitmapTable::Find(ByteView key) const {
  ENTRY* entry = nullptr;
  HASH_FIND(hh, entries_, key.data(), key.size(), entry);
  return entry ? &entry->bitmap : nullptr;
}

SkBitmap* CBitmapTable::Store(ByteView key, SkBitmap bitmap) {
  if (SkBitmap* stored = Find(key)) return &(*stored = std::move(bitmap));
  auto* entry = new ENTRY{{key.begin(), key.end()}, std::move(bitmap)};
  HASH_ADD_KEYPTR(hh, entries_, entry->key.data(), entry->key.size(), entry);
  return &entry->bitmap;
}

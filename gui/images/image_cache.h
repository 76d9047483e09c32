#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gui/images/bitmap_table.h"
#include "platform/gfx/bitmap.h"
#include "platform/protocols/vendor_image.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Decodes each image once. The bitmaps stay valid until the toolkit stops. Whatever cannot be
// loaded gives the placeholder, which is null unless a volume holds a usable "invalid.png".
class CImageCache {
 public:
  // A file, by the names of the 2D layer's file port.
  const SkBitmap* GetCachedImage(std::string_view name);
  // The skin image with the number's low 16 bits; if those are 0, the firmware file's raw section.
  // Numbered images are cached by number alone, whichever package they came from.
  const SkBitmap* GetFirmwareImage(const EFI_GUID& file, uint32_t number);
  // Stores Blt pixels as an opaque image, in place of the one under the same key. Rows that the
  // block is too short for stay black.
  const SkBitmap* CacheImagePixels(ByteView pixels, int32_t width, int32_t height,
                                   const EFI_GUID& key);

 private:
  template <typename Load>
  const SkBitmap* Lookup(CBitmapTable& table, ByteView key, Load load);
  const SkBitmap* GetPlaceholder();

  CBitmapTable byName_;
  CBitmapTable byNumber_;
  CBitmapTable byKey_;
  std::unique_ptr<SkBitmap> placeholder_;
  bool placeholderTried_ = false;
};

CImageCache& GetImageCache();

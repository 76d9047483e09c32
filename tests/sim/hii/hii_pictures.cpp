/*
 * Draws text as boxes into bitmaps and keeps images for the package lists. StringToImage and
 * GetGlyph share WidthOf for the metrics, DrawGlyph for the pixels and NewCanvas for the memory,
 * which comes from the pool and passes to the caller. Images are stored in the PackageList that
 * the database finds for a handle, so they vanish together with that list.
 */
#include "tests/sim/hii/hii_pictures.h"

namespace sim {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr char16_t kFirstWideCharacter = 0x2E80;
constexpr size_t kDefaultCanvasWidth = 800;
constexpr size_t kDefaultCanvasHeight = 600;
constexpr EFI_FONT_DISPLAY_INFO kSystemStyle{.ForegroundColor = {0x98, 0x98, 0x98}};

// The two width control characters take no room. They must be tested first, as their codes also
// lie above kFirstWideCharacter. Otherwise u'A' is 8 pixels wide and U+4E00 is 16.
size_t WidthOf(char16_t character) {
  if (character == WIDE_CHAR || character == NARROW_CHAR) return 0;
  return character >= kFirstWideCharacter ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH;
}

void DrawGlyph(char16_t character, const EFI_FONT_DISPLAY_INFO* style, EFI_IMAGE_OUTPUT& canvas,
               size_t left, size_t top) {
  // The system style names only a foreground, so its background is all zeros, which is black.
  if (style == nullptr) style = &kSystemStyle;
  const size_t width = WidthOf(character);
  for (size_t y = 0; y < EFI_GLYPH_HEIGHT && top + y < canvas.Height; ++y) {
    for (size_t x = 0; x < width && left + x < canvas.Width; ++x) {
      // The outermost pixels of the cell stay background, so that neighbouring boxes do not touch:
      // a narrow cell of 8 by 19 has 6 by 17 pixels of ink. A space has none. For a width of 0 the
      // inner loop never runs, so width - 1 is not evaluated.
      const bool isInk =
          character != u' ' && x > 0 && x < width - 1 && y > 0 && y < EFI_GLYPH_HEIGHT - 1;
      canvas.Image.Bitmap[(top + y) * canvas.Width + left + x] =
          isInk ? style->ForegroundColor : style->BackgroundColor;
    }
  }
}

}  // namespace

HiiPictures::HiiPictures(Handles& handles, Pool& pool, HiiDatabase& database)
    : pool_(pool),
      database_(database),
      font_{{.StringToImage = kMethod<&HiiPictures::StringToImage>,
             .GetGlyph = kMethod<&HiiPictures::GetGlyph>},
            this},
      images_{{.NewImage = kMethod<&HiiPictures::NewImage>,
               .GetImage = kMethod<&HiiPictures::GetImage>,
               .SetImage = kAnswer<EFI_UNSUPPORTED>},
              this} {
  // The inner call gives the handle for the outer one, so both protocols end up on it.
  handles.Install(images_.Get(), handles.Install(font_.Get()));
}

// Makes two pool allocations, the bitmap and the descriptor that points to it, and the caller has
// to free both. If the descriptor fails, the bitmap is given back.
EFI_STATUS HiiPictures::NewCanvas(size_t width, size_t height, EFI_IMAGE_OUTPUT** image) {
  EFI_IMAGE_OUTPUT canvas{static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
  EFI_STATUS status = pool_.Give(Bytes(width * height * sizeof(Pixel)), &canvas.Image.Bitmap);
  if (!IsError(status)) status = pool_.Give(BytesOf(canvas), image);
  if (IsError(status)) pool_.FreePool(canvas.Image.Bitmap);
  return status;
}

// Draws one row, as far as it fits.
EFI_STATUS HiiPictures::StringToImage(EFI_HII_OUT_FLAGS flags, const char16_t* text,
                                      const EFI_FONT_DISPLAY_INFO* style, EFI_IMAGE_OUTPUT** image,
                                      size_t x, size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount,
                                      size_t* /*columns*/) {
  if (text == nullptr || image == nullptr) return EFI_INVALID_PARAMETER;
  if ((flags & EFI_HII_DIRECT_TO_SCREEN) != 0) return EFI_UNSUPPORTED;
  const bool ownsCanvas = *image == nullptr;
  if (ownsCanvas && IsError(NewCanvas(kDefaultCanvasWidth, kDefaultCanvasHeight, image)))
    return EFI_OUT_OF_RESOURCES;
  EFI_HII_ROW_INFO row{.LineHeight = EFI_GLYPH_HEIGHT};
  // The whole glyph has to fit: from x = 0, a canvas of 800 pixels takes 100 narrow characters, as
  // the next would end at 808. EndIndex is the last character drawn, and stays 0 if there was
  // none. Rows below the canvas are cut off in DrawGlyph.
  for (size_t i = 0; text[i] != 0 && x + row.LineWidth + WidthOf(text[i]) <= (*image)->Width; ++i) {
    DrawGlyph(text[i], style, **image, x + row.LineWidth, y);
    row.LineWidth += WidthOf(text[i]);
    row.EndIndex = i;
  }
  if (rowCount != nullptr) *rowCount = 1;
  if (rows == nullptr || !IsError(pool_.Give(BytesOf(row), rows))) return EFI_SUCCESS;
  // Only a canvas made by this call is taken back; one that the caller passed in stays, with the
  // text drawn. The bitmap goes first, as its address is in the descriptor.
  if (ownsCanvas) {
    pool_.FreePool((*image)->Image.Bitmap);
    pool_.FreePool(std::exchange(*image, nullptr));
  }
  return EFI_OUT_OF_RESOURCES;
}

EFI_STATUS HiiPictures::GetGlyph(char16_t character, const EFI_FONT_DISPLAY_INFO* style,
                                 EFI_IMAGE_OUTPUT** image, size_t* baseline) {
  if (image == nullptr || *image != nullptr) return EFI_INVALID_PARAMETER;
  if (missingGlyphs.find(character) != std::u16string::npos) return EFI_WARN_UNKNOWN_GLYPH;
  if (baseline != nullptr) *baseline = 0;
  const EFI_STATUS status = NewCanvas(WidthOf(character), EFI_GLYPH_HEIGHT, image);
  if (!IsError(status)) DrawGlyph(character, style, **image, 0, 0);
  return status;
}

EFI_STATUS HiiPictures::NewImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID* id,
                                 const EFI_IMAGE_INPUT* image) {
  if (id == nullptr || image == nullptr || image->Bitmap == nullptr) return EFI_INVALID_PARAMETER;
  PackageList* list = database_.Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // The product starts with sizeof and is thus computed in size_t; width times height alone would
  // be an int and could overflow. The id is the new count, so the first image gets 1.
  list->images.push_back({image->Flags, image->Width, image->Height,
                          ToBytes(image->Bitmap, sizeof(Pixel) * image->Width * image->Height)});
  *id = static_cast<EFI_IMAGE_ID>(list->images.size());
  return EFI_SUCCESS;
}

EFI_STATUS HiiPictures::GetImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID id, EFI_IMAGE_INPUT* image) {
  if (image == nullptr || id == 0) return EFI_INVALID_PARAMETER;
  const PackageList* list = database_.Find(handle);
  if (list == nullptr || id > list->images.size()) return EFI_NOT_FOUND;
  const PackageList::Image& stored = list->images[id - 1];
  *image = {stored.flags, stored.width, stored.height};
  // The caller gets its own pool copy of the pixels and has to free it.
  return pool_.Give(stored.pixels, &image->Bitmap);
}

}  // namespace sim

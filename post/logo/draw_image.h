// Putting pictures on the POST screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/runtime/buffer.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"
#include "post/logo/graphics_mode.h"

// Where a picture goes. The offsets count inward from the edges named; a centred axis has none.
enum class Placement : uint32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  CenterRight = 3,
  BottomRight = 4,
  BottomCenter = 5,
  BottomLeft = 6,
  CenterLeft = 7,
  Center = 8,  // a small picture sits on the upper golden section
  Custom = 9,  // and any other value: as TopLeft
};

struct LOGO_BOX {
  size_t left = 0;
  size_t top = 0;
  size_t right = 0;
  size_t bottom = 0;
};

// The logo is scaled to the current mode. When false, the mode may be changed to fit the logo.
extern bool gKeepGraphicsMode;

// 0: pictures are not recorded. Otherwise one more than the number recorded in `gLogoBox`.
extern uint8_t gLogoCount;
extern LOGO_BOX gLogoBox;

// The resolution that the logo was drawn in, which a boot option starts in.
extern SCREEN_SIZE gLogoScreenSize;

// Decodes and draws a BMP or JPEG file. `adjustMode` allows a change of mode for a picture that
// does not fit. `imageSize` receives the size as decoded.
EFI_STATUS DrawImage(ByteView file, Placement placement, ptrdiff_t x, ptrdiff_t y, bool adjustMode,
                     SCREEN_SIZE* imageSize = nullptr);

// Draws pixels whose rows lie `rowPixels` apart, clipped to the screen.
void BltImageAtPlacement(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, Placement placement,
                         size_t width, size_t height, ptrdiff_t x, ptrdiff_t y, size_t rowPixels);

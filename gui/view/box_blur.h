#pragma once

#include "platform/gfx/bitmap.h"

// Blurs the bitmap in place over a window of 21 x 21 pixels, repeating its edges, and makes it
// opaque. Without memory the bitmap is left unchanged.
void BoxBlur(SkBitmap& bitmap);

#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/paint.h"
#include "platform/gfx/raster/draw_target.h"

// Draws the `source` part of a bitmap; the matrix takes the bitmap's coordinates to the target's.
// A mere translation is rounded to whole pixels, anything else is filtered bilinearly.
void PaintBitmap(const DrawTarget& target, const SkBitmap& bitmap, const SkIRect& source,
                 const SkMatrix& matrix, const SkPaint* paint);

#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/paint.h"

class CoverageMask;
class Outline;
struct DrawTarget;

// Draws into a bitmap, source over, through a matrix and a clip. Integer coordinates are the
// corners of pixels. A clip only hides pixels and never changes the others, so a partial repaint
// equals a full one. What cannot be drawn for lack of memory is left out.
class SkCanvas {
 public:
  SkCanvas();
  // The bitmap must outlive the canvas. It may get its pixels, or new ones, later.
  explicit SkCanvas(SkBitmap& bitmap);
  ~SkCanvas();
  // Binds the canvas to another bitmap, with no matrix and no clip.
  void setBitmap(SkBitmap& bitmap);

  // Remember and bring back the matrix and the clip; pairs nest. See also SkCanvasSaver.
  void save();
  void restore();

  // Each applies to what is drawn before the transforms that were set earlier.
  void translate(float dx, float dy);
  void scale(float x, float y);
  void rotate(float degrees, float pivotX = 0, float pivotY = 0);

  // Both narrow the clip. Their edges are not anti-aliased.
  void clipRect(const SkRect& rect);
  void clipPath(std::span<const SkPoint> polygon);

  // Fills the whole clip.
  void drawPaint(const SkPaint& paint);
  void drawRect(const SkRect& rect, const SkPaint& paint);
  // A radius of 0 or less gives square corners.
  void drawRoundRect(const SkRect& rect, float radius, const SkPaint& paint);
  // Lines are stroked whatever the paint's style, and end squarely at their end points. A hairline
  // along an integer coordinate fills the pixels below it or to its right.
  void drawLine(SkPoint from, SkPoint to, const SkPaint& paint);
  void drawPolyline(std::span<const SkPoint> points, const SkPaint& paint);

  // A null paint draws the pixels as they are.
  void drawBitmap(const SkBitmap& bitmap, float x, float y, const SkPaint* paint = nullptr);
  // Stretches the `source` part of the bitmap (null: all of it) onto `destination`.
  void drawBitmapRect(const SkBitmap& bitmap, const SkIRect* source, const SkRect& destination,
                      const SkPaint* paint = nullptr);

  // One line of text, starting at x on the given baseline.
  void drawText(std::u16string_view text, float x, float baseline, const SkPaint& paint);

 private:
  struct State {
    SkMatrix matrix;
    SkIRect clip;
    // Set once the clip is more than a rectangle; one of clipMasks_.
    const CoverageMask* clipMask = nullptr;
    size_t clipMaskCount = 0;
  };

  DrawTarget target() const;
  void clipOutline(const Outline& outline);
  void drawOutline(const Outline& outline, const SkPaint& paint);

  SkBitmap* bitmap_ = nullptr;
  State state_;
  std::vector<State> saved_;
  std::vector<std::unique_ptr<CoverageMask>> clipMasks_;
};

// Saves a canvas now and restores it at the end of the scope.
class SkCanvasSaver {
 public:
  explicit SkCanvasSaver(SkCanvas& canvas) : canvas_(canvas) { canvas_.save(); }
  ~SkCanvasSaver() { canvas_.restore(); }
  SkCanvasSaver(const SkCanvasSaver&) = delete;
  SkCanvasSaver& operator=(const SkCanvasSaver&) = delete;

 private:
  SkCanvas& canvas_;
};

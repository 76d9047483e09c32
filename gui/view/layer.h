#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

// The pixel bytes of all layers.
extern int64_t gLayerBytes;

enum class LayerCut {
  Trimmed,   // without its transparent border, and a single pixel if it is one opaque colour
  Whole,     // every pixel
  Writable,  // every pixel, and nothing is assumed about them
};

// What one view drew. A new layer is empty.
class CLayer {
 public:
  using Painter = std::function<void(SkCanvas&)>;

  CLayer() = default;
  CLayer(const CLayer&) = delete;
  CLayer& operator=(const CLayer&) = delete;
  ~CLayer();

  // Replaces the content by what the painter draws, which may take more than one call of it.
  // Returns the area whose pixels changed; nothing, with the layer as it was, without memory.
  std::optional<SkIRect> Update(int32_t width, int32_t height, LayerCut cut, const Painter& paint);
  // Frees the working bitmap that all updates share.
  static void ReleaseScratch();

  // The part that holds anything, relative to the view.
  const SkIRect& GetInk() const { return ink_; }
  // Whether every pixel of the ink is.
  bool IsOpaque() const { return bitmap_.isOpaque(); }
  void MarkOpaque() { bitmap_.setIsOpaque(true); }
  bool IsWritable() const { return writable_; }
  SkPixel* GetPixels() { return bitmap_.pixels().data(); }

  // Draws the layer of a view whose top-left corner is at (x, y).
  void Draw(SkCanvas& canvas, int32_t x, int32_t y, uint8_t alpha = 255,
            const SkColorMatrix* matrix = nullptr) const;

 private:
  bool IsSolid() const {
    return bitmap_.width() != ink_.width() || bitmap_.height() != ink_.height();
  }
  std::optional<SkIRect> Store(const SkBitmap& source, SkIRect part, const SkIRect& ink,
                               LayerCut cut);

  SkBitmap bitmap_;
  SkIRect ink_;
  bool writable_ = false;
};

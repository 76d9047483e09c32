// CView: the properties that decide what is drawn and how it is composited.

#include "gui/images/image_cache.h"
#include "gui/view/compositor.h"
#include "gui/view/dirty_region_manager.h"
#include "gui/view/layer.h"
#include "gui/view/view.h"

// For properties that leave the layer alone but change where or how it lands on the screen.
template <typename T>
void CView::SetComposited(T& property, T value) {
  if (property == value) return;
  // Dirties the area under the old value, and the call after the assignment does so under the new
  // one; a rotation, for instance, covers different pixels before and after.
  Invalidate();
  property = value;
  Invalidate();
}

void CView::SetDrawnPart(bool& part, bool on) {
  part = on;
  // Switching a part off leaves the content flag alone, since other parts may still be drawn.
  if (on) SetHasContent(true);
  Redraw();
}

void CView::SetVisible(bool visible) {
  if (visible_ && !visible) DropLayers();
  // A hidden view has an empty extent, so the first of the two invalidations inside covers hiding
  // and the second covers showing.
  SetComposited(visible_, visible);
  Redraw();
  Arrange();
  if (parent_) parent_->Relayout();
}

void CView::SetClipChildren(bool on) {
  SetComposited(clipChildren_, on);
  Redraw();
}

void CView::SetColour(uint32_t colour) {
  colour_ = colour;
  SetHasContent(true);
  Redraw();
}

void CView::SetBackgroundColour(uint32_t colour) {
  backgroundColour_ = colour;
  SetHasContent(true);
  Redraw();
}

uint8_t CView::GetEffectiveAlpha() const { return CCompositor::AlphaBelow(this, nullptr); }

void CView::SetAlpha(uint8_t alpha) { SetComposited(alpha_, alpha); }

void CView::SetBorderEnabled(bool on) { SetDrawnPart(border_, on); }

void CView::SetFillEnabled(bool on) { SetDrawnPart(fill_, on); }

void CView::SetShadowEnabled(bool on) { SetDrawnPart(shadow_, on); }

void CView::SetImageShown(bool shown) { SetDrawnPart(imageShown_, shown); }

void CView::SetHasContent(bool on) {
  // Without content EnsureLayer creates no layer, so the old one goes at once and its area is
  // repainted.
  if (std::exchange(hasContent_, on) == on) return;
  layer_.reset();
  InvalidateArea(GetBounds());
}

void CView::SetRotation(int32_t degrees) { SetComposited(rotation_, degrees); }

void CView::SetPivotX(int32_t x) { SetComposited(horizontal_.pivot, x); }

void CView::SetPivotY(int32_t y) { SetComposited(vertical_.pivot, y); }

void CView::SetOutset(int32_t outset) { SetComposited(outset_, outset); }

void CView::SetScale(float scale) {
  scale_ = scale;
  // The scale is applied while the content is drawn into the layer, so unlike rotation it needs a
  // redraw and not just new compositing.
  Redraw();
}

void CView::SetBlurBehind(bool on) {
  // Only real changes are counted, which keeps the compositor's count balanced when the destructor
  // switches the blur off once more.
  if (std::exchange(blurBehind_, on) == on) return;
  CCompositor::CountBlurringView(on);
  GetDirtyRegionManager().AddDirtyRect(GetDirtyRegionManager().GetScreenRect());
}

void CView::SetShaderBlock(const SkColorMatrix* matrix) {
  // The view keeps its own copy, so the caller's matrix need not outlive the call. Null removes
  // the effect.
  colourMatrix_ = matrix ? std::make_unique<SkColorMatrix>(*matrix) : nullptr;
  // UpdateLayer trims a layer differently with a matrix than without one, so the existing pixels
  // cannot be reused.
  layer_.reset();
  InvalidateArea(GetBounds());
}

void CView::SetLayerCaching(bool on) {
  snapshot_.reset();
  SetComposited(layerCaching_, on);
}

void CView::SetOpaqueLayer(bool on) {
  // The mark is put on the layer in UpdateLayer, so it takes effect with the next redraw.
  opaqueLayer_ = on;
  Redraw();
}

void CView::SetImage(const SkBitmap* image) {
  image_ = image;
  Redraw();
}

void CView::SetImageName(std::string_view name) { SetImage(GetImageCache().GetCachedImage(name)); }

void CView::SetImageFromFirmwareFile(const EFI_GUID& file, uint32_t number) {
  SetImage(GetImageCache().GetFirmwareImage(file, number));
}

void CView::SetImageFromMemory(ByteView pixels, const EFI_GUID& key) {
  // The view's current width and height are passed along with the pixels, so the view must have
  // its size before this call.
  SetImage(GetImageCache().CacheImagePixels(pixels, GetWidth(), GetHeight(), key));
}

// CView: layers and dirty areas.
//
// A layer is drawn when the compositor first needs it, so views that are hidden, clipped away or
// covered cost no memory. The render pass only refreshes layers that exist, and dirties the screen
// only where their pixels really changed.

#include "gui/view/dirty_region_manager.h"
#include "gui/view/layer.h"
#include "gui/view/view.h"

void CView::Redraw() { GetDirtyRegionManager().RequestRender(this); }

void CView::MarkChanged() {
  NotifyListeners(kContentChanged);
  needsRender_ = true;
  for (CView* view = this; view; view = view->parent_) {
    view->branchNeedsRender_ = true;
    view->snapshot_.reset();
  }
}

void CView::RenderToLayer() {
  if (!std::exchange(branchNeedsRender_, false)) return;
  if (DropLayersIfOffscreen()) {
    Invalidate();  // a rotated ancestor can turn it onto the screen
    return;
  }
  if (needsRender_) RefreshLayer();
  needsRender_ = false;
  ForEachChild([](CView* child) { child->RenderToLayer(); });
}

void CView::RefreshLayer() {
  if (layer_) {
    InvalidateArea(UpdateLayer().translated(GetAbsoluteX(), GetAbsoluteY()));
  } else if (layerLost_) {
    InvalidateArea(GetBounds());
  }
}

const CLayer* CView::EnsureLayer() {
  if (!layer_ && hasContent_) UpdateLayer();
  return layer_.get();
}

bool CView::DrawsAnything() const {
  return controller_ || backgroundColour_ != 0 || (imageShown_ && image_) || keepLayerContents_ ||
         colourMatrix_;
}

// Returns the part of the view that changed.
SkIRect CView::UpdateLayer() {
  // Out of the view's reach while it draws, in case a setter that the element calls drops layers.
  std::unique_ptr<CLayer> layer = layer_ ? std::move(layer_) : std::make_unique<CLayer>();
  // A colour matrix can make transparent pixels visible, so it needs all of them.
  const LayerCut cut = colourMatrix_ ? LayerCut::Whole : LayerCut::Trimmed;
  const std::optional<SkIRect> changed =
      layer->Update(DrawsAnything() ? GetWidth() : 0, GetHeight(), cut, [&](SkCanvas& canvas) {
        if (keepLayerContents_) layer->Draw(canvas, 0, 0);
        DrawContent(canvas);
      });
  layerLost_ = !changed;
  if (opaqueLayer_) layer->MarkOpaque();
  if (changed) layer_ = std::move(layer);
  return changed.value_or(SkIRect::MakeWH(GetWidth(), GetHeight()));
}

void CView::DrawContent(SkCanvas& canvas) {
  if (scale_ != 1.0f) canvas.scale(scale_, scale_);
  if (backgroundColour_ != 0) canvas.drawPaint({.color = backgroundColour_});
  if (imageShown_ && image_) {
    canvas.drawBitmapRect(*image_, nullptr, SkRect::MakeWH(GetWidth(), GetHeight()));
  }
  if (controller_) controller_->Draw(canvas);
}

uint32_t* CView::GetLayerPixels() {
  SetHasContent(true);
  if (!EnsureLayer()) return nullptr;
  const auto keep = [this](SkCanvas& canvas) { layer_->Draw(canvas, 0, 0); };
  if (!layer_->IsWritable() && !layer_->Update(GetWidth(), GetHeight(), LayerCut::Writable, keep)) {
    return nullptr;
  }
  needsRender_ = false;
  InvalidateArea(GetBounds());
  return layer_->GetPixels();
}

void CView::DropOwnLayer() {
  if (layer_) layerLost_ = true;
  layer_.reset();
  snapshot_.reset();
}

void CView::DropLayers() {
  DropOwnLayer();
  for (CView* child = firstChild_; child; child = child->nextSibling_) child->DropLayers();
}

// A view that only touches an edge of the screen still counts as on it.
bool CView::IsOffscreen() const {
  const CView* root = GetDirtyRegionManager().GetScreenRoot();
  if (!root) return false;
  const SkIRect own = GetBounds();
  return !visible_ || (own.left < 0 && own.right < 0) || own.left > root->GetWidth() ||
         (own.top < 0 && own.bottom < 0) || own.top > root->GetHeight();
}

bool CView::DropLayersIfOffscreen() {
  if (!IsOffscreen()) return false;
  DropLayers();
  return true;
}

// Where an area of this view's content ends up after its rotation and clip. The result is in screen
// pixels as they would be without the ancestors' rotations.
SkIRect CView::ToParentSpace(SkIRect area) const {
  if (!visible_) return {};
  if (layerCaching_) area = area.intersection(GetBounds());
  if (rotation_ != 0 && !area.isEmpty()) {
    const SkMatrix turn =
        SkMatrix::MakeRotate(rotation_, GetAbsoluteX() + GetPivotX(), GetAbsoluteY() + GetPivotY());
    area = area.joined(RoundRectOut(turn.mapRect(SkRect::Make(area))).inflated(1));
  }
  return clipChildren_ ? area.intersection(GetBounds()) : area;
}

// All that the view and its descendants can paint, children that stick out included.
SkIRect CView::GetExtent() const {
  if (!visible_) return {};
  SkIRect area = GetBounds();
  if (!layerCaching_ && (!clipChildren_ || rotation_ != 0)) {
    for (const CView* child = firstChild_; child; child = child->nextSibling_) {
      area = area.joined(child->GetExtent());
    }
  }
  area = ToParentSpace(area);
  return outset_ > 0 ? area.joined(GetBounds().inflated(outset_)) : area;
}

void CView::Invalidate() {
  if (parent_) {
    parent_->InvalidateArea(GetExtent());
  } else if (IsInScene()) {
    GetDirtyRegionManager().AddDirtyRect(GetExtent());
  }
}

void CView::InvalidateArea(SkIRect area) {
  for (CView* view = this; !area.isEmpty(); view = view->parent_) {
    view->snapshot_.reset();
    area = view->ToParentSpace(area);
    if (view->parent_) continue;
    if (view->IsInScene()) GetDirtyRegionManager().AddDirtyRect(area);
    break;
  }
}

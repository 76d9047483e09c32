#include "gui/view/compositor.h"

#include <algorithm>

#include "gui/view/box_blur.h"
#include "gui/view/layer.h"

namespace {

// Cutting a covered part out of a rectangle pays only when it is big and the pieces stay few.
constexpr int32_t kSmallestCutPixels = 128 * 128;
constexpr size_t kMaxPieces = 64;

// Above this, the layers of pages that have been covered by others are given back.
constexpr int64_t kLayerBudgetBytes = 32 << 20;

}  // namespace

uint8_t CCompositor::AlphaBelow(const CView* view, const CView* top) {
  uint32_t alpha = kOpaqueAlpha;
  for (; view != top; view = view->parent_) {
    if (view->alpha_ != kOpaqueAlpha) alpha = alpha * view->alpha_ / kOpaqueAlpha;
  }
  return static_cast<uint8_t>(alpha);
}

void CCompositor::Composite(std::span<const SkIRect> rects) {
  const int64_t bytesBefore = gLayerBytes;
  uncovered_.assign(rects.begin(), rects.end());
  Collect(root_, frame_.bounds());

  SkCanvas canvas(frame_);
  for (const SkIRect& piece : uncovered_) canvas.drawRect(SkRect::Make(piece), {});
  for (size_t i = steps_.size(); i-- > 0;) Run(steps_[i], canvas);
  if (gLayerBytes > std::max(bytesBefore, kLayerBudgetBytes)) DropUnseenLayers();
}

void CCompositor::Collect(CView* view, const SkIRect& clip) {
  if (!view->visible_) return;
  CollectContent(view, clip);
  if (view->blurBehind_ && !uncovered_.empty()) {
    steps_.push_back({Work::Blur, view, frame_.bounds()});
    uncovered_ = {frame_.bounds()};
  }
}

// A view that is not on the screen itself hides its children too.
void CCompositor::CollectContent(CView* view, SkIRect clip) {
  if (view->alpha_ == 0 || !view->GetBounds().intersects(frame_.bounds())) return;
  if (view->rotation_ != 0 || view->layerCaching_) {
    AddSteps(Work::Subtree, view, view->GetExtent().intersection(clip));
    return;
  }
  if (view->clipChildren_) {
    clip = clip.intersection(view->GetBounds());
    if (!IsUncovered(clip)) return;
  }
  for (CView* child = view->lastChild_; child && !uncovered_.empty(); child = child->prevSibling_) {
    Collect(child, clip);
  }
  if (view->hasContent_) CollectLayer(view, clip);
}

void CCompositor::CollectLayer(CView* view, const SkIRect& clip) {
  if (!IsUncovered(view->GetBounds().intersection(clip))) return;
  const CLayer* layer = view->EnsureLayer();
  if (!layer) return;
  const SkIRect ink =
      layer->GetInk().translated(view->GetAbsoluteX(), view->GetAbsoluteY()).intersection(clip);
  AddSteps(Work::Layer, view, ink);
  if (layer->IsOpaque() && !view->colourMatrix_ && AlphaBelow(view, nullptr) == kOpaqueAlpha) {
    Cover(ink);
  }
}

bool CCompositor::IsUncovered(const SkIRect& area) const {
  return std::ranges::any_of(uncovered_, [&](const SkIRect& r) { return r.intersects(area); });
}

void CCompositor::AddSteps(Work work, CView* view, const SkIRect& area) {
  for (const SkIRect& piece : uncovered_) {
    if (piece.intersects(area)) steps_.push_back({work, view, piece.intersection(area)});
  }
}

void CCompositor::Cover(const SkIRect& area) {
  for (size_t i = uncovered_.size(); i-- > 0;) {
    const SkIRect piece = uncovered_[i];
    const SkIRect cut = piece.intersection(area);
    const bool worthCutting =
        cut.width() * cut.height() >= kSmallestCutPixels && uncovered_.size() < kMaxPieces;
    if (cut != piece && !worthCutting) continue;
    uncovered_.erase(uncovered_.begin() + i);
    for (const SkIRect& rest : {SkIRect{piece.left, piece.top, piece.right, cut.top},
                                SkIRect{piece.left, cut.top, cut.left, cut.bottom},
                                SkIRect{cut.right, cut.top, piece.right, cut.bottom},
                                SkIRect{piece.left, cut.bottom, piece.right, piece.bottom}}) {
      if (!rest.isEmpty()) uncovered_.push_back(rest);
    }
  }
}

void CCompositor::Run(const STEP& step, SkCanvas& canvas) {
  const SkCanvasSaver saver(canvas);
  canvas.clipRect(SkRect::Make(step.clip));
  switch (step.work) {
    case Work::Layer: DrawLayer(step.view, canvas, nullptr); break;
    case Work::Subtree: DrawSubtree(step.view, canvas, frame_.bounds(), nullptr); break;
    case Work::Blur: BoxBlur(frame_); break;
  }
}

void CCompositor::DrawLayer(CView* view, SkCanvas& canvas, const CView* top) {
  if (const CLayer* layer = view->EnsureLayer()) {
    layer->Draw(canvas, view->GetAbsoluteX(), view->GetAbsoluteY(), AlphaBelow(view, top),
                view->colourMatrix_.get());
  }
}

// Rotated and cached views are drawn whole, with their children, through the canvas's clip.
void CCompositor::DrawSubtree(CView* view, SkCanvas& canvas, const SkIRect& limit,
                              const CView* top) {
  if (!view->visible_ || !view->GetBounds().intersects(limit)) return;
  const SkCanvasSaver saver(canvas);
  if (view->clipChildren_) canvas.clipRect(SkRect::Make(view->GetBounds()));
  if (view->rotation_ != 0) {
    canvas.rotate(view->rotation_, view->GetAbsoluteX() + view->GetPivotX(),
                  view->GetAbsoluteY() + view->GetPivotY());
  }
  if (view->layerCaching_) {
    DrawSnapshot(view, canvas, top);
    return;
  }
  DrawLayer(view, canvas, top);
  view->ForEachChild([&](CView* child) { DrawSubtree(child, canvas, limit, top); });
}

// The alpha of the view and its ancestors is applied once, to the finished snapshot. It is never
// trimmed: a change in one corner must not change how the rest is sampled and rounded.
void CCompositor::DrawSnapshot(CView* view, SkCanvas& canvas, const CView* top) {
  const SkIRect bounds = view->GetBounds();
  if (!view->snapshot_) {
    auto snapshot = std::make_unique<CLayer>();
    if (snapshot->Update(bounds.width(), bounds.height(), LayerCut::Whole, [&](SkCanvas& own) {
          own.translate(-bounds.left, -bounds.top);
          DrawLayer(view, own, view);
          view->ForEachChild([&](CView* child) { DrawSubtree(child, own, bounds, view); });
        })) {
      view->snapshot_ = std::move(snapshot);
    }
  }
  if (view->snapshot_) {
    view->snapshot_->Draw(canvas, bounds.left, bounds.top, AlphaBelow(view, top));
  }
}

void CCompositor::DropUnseenLayers() {
  steps_.clear();
  uncovered_ = {frame_.bounds()};
  Collect(root_, frame_.bounds());
  std::vector<CView*> seen;
  for (const STEP& step : steps_) seen.push_back(step.view);
  std::ranges::sort(seen);
  DropLayersExcept(root_, seen);
}

// Empty layers cost nothing, and kept or written pixels could not be drawn again.
void CCompositor::DropLayersExcept(CView* view, std::span<CView* const> sortedKeepers) {
  const CLayer* layer = view->layer_.get();
  if (std::ranges::binary_search(sortedKeepers, view)) {
    if (view->rotation_ != 0 || view->layerCaching_) return;
  } else if (layer && !layer->GetInk().isEmpty() && !layer->IsWritable() &&
             !view->keepLayerContents_) {
    view->DropOwnLayer();
  }
  for (CView* child = view->firstChild_; child; child = child->nextSibling_) {
    DropLayersExcept(child, sortedKeepers);
  }
}

#include "gui/widgets/widget.h"

#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kDefaultInset = 30;
// The blur ends this far inside the view's edge.
constexpr int32_t kShadowClearance = 2;

}  // namespace

CWidget::CWidget(CView* parent) : CWidget(parent, kDefaultInset, WIDGET_BOX{}) {}

CWidget::CWidget(CView* parent, int32_t inset, const WIDGET_BOX& box)
    : insetX_(inset), insetY_(inset), box_(box) {
  CView* view = CreateView(parent);
  moveTracker_.SetView(view);
  resizeTracker_.SetView(view);
  scroller_.SetView(view);
  contentView_ = Create<CView>(view);
  contentView_->SetClipChildren(true);
  contentView_->SetPosition(insetX_, insetY_);
  view->SetHasContent(true);
}

CWidget* CWidget::Of(const CView* view) {
  CElement* controller = view ? view->GetController() : nullptr;
  return controller ? controller->AsWidget() : nullptr;
}

void CWidget::Recolour(SkColor& current, SkColor colour) {
  if (current == colour) return;
  current = colour;
  GetView()->Redraw();
}

void CWidget::Draw(SkCanvas& canvas) {
  const CView* view = GetView();
  const SkRect rect = SkRect::MakeWH(view->GetWidth(), view->GetHeight())
                          .inflated(static_cast<float>(-box_.shadowSize));
  const auto drawBox = [&](SkPaint paint) {
    paint.antiAlias = true;
    canvas.drawRoundRect(rect, static_cast<float>(box_.cornerRadius), paint);
  };
  if (view->IsShadowEnabled()) {
    const auto radius = static_cast<float>(box_.shadowSize - kShadowClearance);
    drawBox({.color = box_.shadow, .blur = {radius, BlurStyle::Outer}});
  }
  if (view->IsBorderEnabled()) {
    drawBox({.color = box_.border, .style = PaintStyle::Stroke, .strokeWidth = 1});
  }
  if (view->IsFillEnabled()) drawBox({.color = box_.fill});
}

void CWidget::OnLeftDown(const POINTER_INPUT& input) {
  if (movable_) {
    GetView()->BringToFront();
    moveTracker_.Begin();
  } else if (resizable_) {
    resizeTracker_.Begin();
  } else if (flingable_) {
    scroller_.Begin();
  } else {
    CElement::OnLeftDown(input);
  }
}

void CWidget::OnLeftUp(const POINTER_INPUT& input) {
  if (movable_) {
    moveTracker_.End();
    CElement::OnLeftUp(input);
  } else if (resizable_) {
    resizeTracker_.End();
  } else if (flingable_) {
    scroller_.Fling();
  } else {
    CElement::OnLeftUp(input);
  }
}

// In a view that follows its children the content must end at the view's edge: with a margin before
// it, the two would push each other out for ever.
void CWidget::OnWidthChanged() {
  const bool follows = GetView()->IsAutoSize() || GetView()->IsAutoWidth();
  contentView_->SetWidth(GetView()->GetWidth() - (follows ? contentView_->GetX() : 2 * insetX_));
}

void CWidget::OnHeightChanged() {
  const bool follows = GetView()->IsAutoSize() || GetView()->IsAutoHeight();
  contentView_->SetHeight(GetView()->GetHeight() - (follows ? contentView_->GetY() : 2 * insetY_));
}

VIEW_POINT GetPointIn(const CView* view, const POINTER_INPUT& input) {
  if (!input.target) return {input.x, input.y};
  return {input.x + view->GetOffsetXTo(input.target), input.y + view->GetOffsetYTo(input.target)};
}

bool IsDescendantOf(const CView* view, const CView* ancestor) {
  for (; view; view = view->GetParent()) {
    if (view->GetParent() == ancestor) return true;
  }
  return false;
}

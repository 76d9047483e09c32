#include "gui/layout/item_layout.h"

#include <algorithm>

#include "gui/widgets/widget.h"
#include "gui/widgets/widget_style.h"

namespace {

constexpr int32_t kMaxPasses = 4;

}  // namespace

LAYOUT_SPACING ScaleSpacing(const LAYOUT_VALUES& values) {
  return {ScaleX(values.startX), ScaleY(values.startY), ScaleX(values.spacingX),
          ScaleY(values.spacingY)};
}

void CItemLayout::Arrange(CView* view) {
  // Every child that moves asks for a new arrangement: one more pass answers them all.
  disturbed_ = true;
  if (arranging_) return;
  arranging_ = true;
  for (int32_t pass = 0; pass < kMaxPasses && disturbed_; ++pass) {
    disturbed_ = false;
    extent_ = Place(view, ListChildren(view));
  }
  arranging_ = false;
}

// In the order of the items, unless the view has children that were never announced.
std::vector<CView*> CItemLayout::ListChildren(const CView* view) const {
  std::vector<CView*> children;
  children.reserve(items_.size() + 1);
  for (CView* child = view->GetFirstChild(); child; child = child->GetNextSibling()) {
    children.push_back(child);
  }
  if (children.size() == items_.size()) children = items_;
  return children;
}

void CItemLayout::ChildAdded(CView* view, CView* child) {
  if (std::ranges::find(items_, child) == items_.end()) items_.push_back(child);
  Arrange(view);
}

void CItemLayout::ChildRemoved(CView* view, CView* child) {
  std::erase(items_, child);
  Arrange(view);
}

void CItemLayout::ApplyOrder(CView* view) {
  view->ReorderChildren(items_);
  Arrange(view);
}

void CItemLayout::MoveItem(size_t from, size_t to) {
  CView* item = items_[from];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, item);
}

void MakeDraggable(CView* child) {
  child->SetAcceptsInput(true);
  child->SetPlacedByHand(true);
  child->SetId(0);
  if (CWidget* widget = CWidget::Of(child)) {
    widget->SetMovable(true);
    widget->GetMoveTracker().SetAxes(DragAxes::Both);
  }
}

void MakeStatic(CView* child) {
  CWidget* widget = CWidget::Of(child);
  if (widget) {
    widget->SetMovable(false);
    widget->GetMoveTracker().End();
    widget->GetMoveTracker().SetAxes(DragAxes::Both);
  }
  child->SetAcceptsInput(widget && widget->IsDraggable());
  child->SetPlacedByHand(false);
}

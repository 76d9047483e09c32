#include "gui/layout/item_layout.h"

#include <algorithm>

#include "gui/widgets/widget.h"
#include "gui/widgets/widget_style.h"

LAYOUT_SPACING ScaleSpacing(const LAYOUT_VALUES& values) {
  return {ScaleX(values.startX), ScaleY(values.startY), ScaleX(values.spacingX),
          ScaleY(values.spacingY)};
}

void CItemLayout::Arrange(CView* view) { extent_ = Place(view, ListChildren(view)); }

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
  view->Relayout();
}

void CItemLayout::ChildRemoved(CView* view, CView* child) {
  std::erase(items_, child);
  view->Relayout();
}

void CItemLayout::ApplyOrder(CView* view) {
  view->ReorderChildren(items_);
  view->Relayout();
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

#include "gui/layout/reorder_layout.h"

#include <algorithm>

#include "gui/layout/list_layout.h"
#include "gui/widgets/widget.h"

void CReorderLayout::ChildAdded(CView* view, CView* child) {
  MakeDraggable(child);
  CItemLayout::ChildAdded(view, child);
  CWidget* widget = CWidget::Of(child);
  if (!widget) return;
  // A widget that is being dragged is still an item, so this layout is still there.
  child->AddListener(widget, kXChanged | kYChanged, [this, widget] {
    CView* item = widget->GetView();
    if (widget->GetMoveTracker().IsRegistered() && item->GetParent()) {
      OnItemMoved(item->GetParent(), item);
    }
  });
}

void CReorderLayout::ChildRemoved(CView* view, CView* child) {
  MakeStatic(child);
  CItemLayout::ChildRemoved(view, child);
}

void CReorderLayout::Drop(CView* view) {
  // The press raised the dragged item, and its last move may not have been looked at yet.
  if (view->GetLastChild()) OnItemMoved(view, view->GetLastChild());
  ApplyOrder(view);
}

int32_t CReorderLayout::Place(CView* view, std::span<CView* const> children) {
  const int32_t extent = PlaceItems(view, children);
  homes_.clear();
  for (const CView* item : GetItems()) {
    homes_.push_back(
        SkIRect::MakeXYWH(item->GetX(), item->GetY(), item->GetWidth(), item->GetHeight()));
  }
  return extent;
}

void CReorderLayout::ConfineAlong(const CView* view, CView* item, Axis axis, int32_t margin) {
  const int32_t last = GetLength(view, axis) - margin - GetLength(item, axis);
  UpdatePosition(item, axis, std::max(margin, std::min(GetPosition(item, axis), last)));
}

void CReorderLayout::OnItemMoved(CView* view, CView* item) {
  const auto items = GetItems();
  const size_t index = std::ranges::find(items, item) - items.begin();
  if (index >= homes_.size()) return;
  if (item->GetX() == homes_[index].left && item->GetY() == homes_[index].top) return;
  Confine(view, item);
  if (const auto passed = FindPassedItem(index)) {
    MoveItem(index, *passed);
    view->Relayout();
  }
}

// The farthest item whose place the dragged one has earned.
std::optional<size_t> CReorderLayout::FindPassedItem(size_t dragged) const {
  const auto items = GetItems();
  const int32_t position = GetPosition(items[dragged], axis_);
  const int32_t length = GetLength(items[dragged], axis_);
  const SkIRect& home = homes_[dragged];
  const int32_t travel = position - (axis_ == Axis::Vertical ? home.top : home.left);
  if (travel == 0 || std::max(travel, -travel) < length / 2) return std::nullopt;

  std::optional<size_t> passed;
  const bool forward = travel > 0;
  for (size_t i = dragged; forward ? ++i < items.size() : i-- > 0;) {
    if (!items[i]->IsVisible()) continue;
    const int32_t middle = GetPosition(items[i], axis_) + GetLength(items[i], axis_) / 2;
    const bool reached = forward ? position + length >= middle : position <= middle;
    if (!reached || !ShareLine(home.top, homes_[i].top)) break;
    passed = i;
  }
  return passed;
}

int32_t CStripLayout::PlaceItems(CView* view, std::span<CView* const> children) {
  int32_t x = spacing_.startX;
  int32_t y = spacing_.startY;
  int32_t rowHeight = 0;
  for (CView* child : children) {
    if (!child->IsVisible()) continue;
    if (view->GetWidth() < x + child->GetWidth() + spacing_.spacingX) {
      x = spacing_.startX;
      y += std::exchange(rowHeight, 0) + spacing_.spacingY;
    }
    UpdatePosition(child, Axis::Horizontal, x);
    UpdatePosition(child, Axis::Vertical, y);
    rowHeight = std::max(rowHeight, child->GetHeight());
    x += child->GetWidth() + spacing_.spacingX;
  }
  return y + rowHeight + spacing_.startY;
}

void CStripLayout::Confine(const CView* view, CView* item) {
  ConfineAlong(view, item, Axis::Horizontal, spacing_.startX);
  ConfineAlong(view, item, Axis::Vertical, spacing_.startY);
}

void CScrollStripLayout::SetLine(Axis axis, int32_t start, int32_t spacing) {
  axis_ = axis;
  start_ = start;
  spacing_ = spacing;
}

int32_t CScrollStripLayout::PlaceItems(CView* /*view*/, std::span<CView* const> children) {
  const DragAxes axes = axis_ == Axis::Vertical ? DragAxes::Vertical : DragAxes::Horizontal;
  for (const CView* child : children) {
    if (CWidget* widget = CWidget::Of(child)) widget->GetMoveTracker().SetAxes(axes);
  }
  return StackChildren(children, axis_, start_, spacing_);
}

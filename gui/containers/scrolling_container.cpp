#include "gui/containers/scrolling_container.h"

CScrollingContainer::CScrollingContainer(CView* parent, DragAxes axes)
    : CContainer(parent),
      scrollBar_(Create<CScrollBar>(GetContentView(), axes)),
      listView_(Create<CView>(scrollBar_->GetView())) {
  scrollBar_->SetContent(listView_);
}

void CScrollingContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  const int32_t width = GetContentView()->GetWidth();
  if (!listView_->IsAutoWidth()) listView_->SetWidth(width);
  GetViewport()->SetWidth(width);
}

void CScrollingContainer::OnHeightChanged() {
  CContainer::OnHeightChanged();
  const int32_t height = GetContentView()->GetHeight();
  if (!listView_->IsAutoHeight()) listView_->SetHeight(height);
  GetViewport()->SetHeight(height);
}

int32_t CScrollingContainer::GetScrollMargin(Axis axis) const {
  const int32_t spacing = Style().layout.listSpacing;
  return axis == Axis::Vertical ? ScaleY(spacing) : ScaleX(spacing);
}

void CScrollingContainer::Reveal(const CView* view, Axis axis, Edge edge, int32_t margin) {
  if (IsDescendantOf(view, listView_) && SticksOut(view, GetContentView(), axis, edge)) {
    ScrollChildIntoView(listView_, view, GetContentView(), margin, axis, edge);
  }
}

bool CScrollingContainer::RevealAndFocus(CView* view, Axis axis, Direction direction) {
  Reveal(view, axis, direction == Direction::Forward ? Edge::Trailing : Edge::Leading,
         GetScrollMargin(axis));
  return MoveFocusTo(view);
}

bool CScrollingContainer::FocusEnd(Direction direction, Axis axis) {
  const bool last = direction == Direction::Forward;
  const Ref<CView> item = GetFocusItem(last ? FocusItem::LastEnabled : FocusItem::FirstEnabled);
  if (!MoveFocusTo(item)) return false;
  Reveal(last ? item.Get() : listView_->GetFirstChild(), axis,
         last ? Edge::Trailing : Edge::Leading, GetScrollMargin(Axis::Horizontal));
  return true;
}

void CScrollingContainer::OnChildFocused() {
  RelayFocusGained();
  GetView()->UpdateSelection();
}

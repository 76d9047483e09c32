#include "gui/containers/vertical_list_container.h"

#include "gui/animation/delegate.h"

CVerticalListContainer::CVerticalListContainer(CView* parent)
    : CScrollingContainer(parent, DragAxes::Vertical) {
  SetKindTag(kKind);
  GetContent()->SetAutoHeight(true);
  GetContent()->SetLayoutManager(layout_);
}

void CVerticalListContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  layout_->SetStartOffset(ScaleX(Style().layout.listStart));
  layout_->SetSpacing(ScaleX(Style().layout.listSpacing));
  GetContent()->Relayout();
}

bool CVerticalListContainer::OnKey(CONTROL_ACTION action) {
  switch (action) {
    case ACTION_UP: Step(Direction::Backward); return true;
    case ACTION_DOWN: Step(Direction::Forward); return true;
    case ACTION_PAGE_UP: PageUp(); return true;
    case ACTION_PAGE_DOWN: PageDown(); return true;
    case ACTION_HOME: MoveFocusTo(ScrollToEnd(Direction::Backward)); return true;
    case ACTION_END: MoveFocusTo(ScrollToEnd(Direction::Forward)); return true;
    default: return false;
  }
}

void CVerticalListContainer::OnEvent(Notification code) {
  switch (code) {
    case Notification::ApplyOrder: RelayApplyOrder(); return GetView()->Redraw();
    case Notification::ScrollIntoView: return PlaceFocusInView();
    case Notification::FocusGained:
      // A glide still under way would carry the new focus out of view.
      StopGlide();
      return OnChildFocused();
    case Notification::FocusLost: return;
    default:
      if (!OnKey(ToAction(code))) GetView()->BubbleEvent(code);
  }
}

void CVerticalListContainer::Step(Direction direction) {
  CView* focused = GetView()->GetRememberedFocus();
  if (focused &&
      !RevealAndFocus(FindFocusableBeyond(focused, direction), Axis::Vertical, direction)) {
    MoveFocusTo(ScrollToEnd(direction));
  }
}

CView* CVerticalListContainer::ScrollToEnd(Direction direction) {
  CView* column = GetContent();
  const bool last = direction == Direction::Forward;
  const CView* end = last ? column->GetLastChild() : column->GetFirstChild();
  while (end && !end->IsVisible()) end = last ? end->GetPrevSibling() : end->GetNextSibling();
  if (end && column->GetHeight() > GetContentView()->GetHeight()) {
    ScrollChildIntoView(column, end, GetContentView(), GetScrollMargin(Axis::Horizontal),
                        Axis::Vertical, last ? Edge::Trailing : Edge::Leading);
  }
  return FindFocusableChild(column, last ? Direction::Backward : Direction::Forward);
}

void CVerticalListContainer::RevealLastItem() {
  // The new item's height may still be on its way through the delegates.
  GetDelegateQueue().RunPendingDelegates();
  const Ref<CView> last = ScrollToEnd(Direction::Forward);
  if (!last) return;
  last->NotifyFocus();
  last->NotifyBlur();
}

void CVerticalListContainer::ScrollTo(int32_t y) {
  StopScrolling();
  StopGlide();
  GetContent()->SetY(y);
}

// A page is the list's height, less what keeps whole the item that the edge in that direction
// cuts: going up it ends at the bottom, going down it starts at the top. None while all fits.
std::optional<int32_t> CVerticalListContainer::GetPageStep(Direction direction) {
  const SkIRect frame = GetView()->GetBounds();
  if (GetContent()->GetHeight() < frame.height()) return std::nullopt;
  const bool down = direction == Direction::Forward;
  for (const CView* item : layout_->GetItems()) {
    if (!item->IsVisible()) continue;
    const SkIRect bounds = item->GetBounds();
    if (!down && bounds.top < frame.top && bounds.bottom > frame.top) {
      const int32_t step = frame.height() - (bounds.bottom - frame.top);
      return step > 0 ? step : frame.height();
    }
    if (down && bounds.bottom > frame.bottom) {
      const bool cut = bounds.top > frame.top && bounds.top <= frame.bottom;
      return cut ? bounds.top - frame.top : frame.height();
    }
  }
  return frame.height();
}

void CVerticalListContainer::PageUp() {
  const auto step = GetPageStep(Direction::Backward);
  if (!step) return;
  const int32_t amount = std::min(-GetContent()->GetY(), *step);
  if (amount == 0) return;
  ScrollTo(GetContent()->GetY() + amount);
  FocusFirstInView();
}

void CVerticalListContainer::PageDown() {
  const auto step = GetPageStep(Direction::Forward);
  if (!step) return;
  const CView* column = GetContent();
  const int32_t bottom = column->GetY() + column->GetHeight();
  if (bottom <= *step) return;
  const int32_t amount = bottom - *step > *step ? *step : bottom - GetView()->GetHeight();
  if (amount == 0) return;
  ScrollTo(column->GetY() - amount);
  FocusFirstInView();
}

void CVerticalListContainer::FocusFirstInView() {
  const SkIRect frame = GetView()->GetBounds();
  for (CView* item : layout_->GetItems()) {
    CView* view = CView::FindFocusableForward(item);
    if (view && view->GetAbsoluteY() > frame.top && view->GetAbsoluteY() < frame.bottom) {
      MoveFocusTo(view);
      return;
    }
  }
}

void CVerticalListContainer::PlaceFocusInView() {
  const CView* target = gFocusedWidgetView;
  if (!IsDescendantOf(target, GetContent())) return;
  for (const Edge edge : {Edge::Trailing, Edge::Leading}) {
    if (SticksOut(target, GetContentView(), Axis::Vertical, edge)) {
      return PlaceChildInView(GetContent(), target, GetContentView(),
                              GetScrollMargin(Axis::Vertical), edge);
    }
  }
}

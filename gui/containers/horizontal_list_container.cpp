#include "gui/containers/horizontal_list_container.h"

CHorizontalListContainer::CHorizontalListContainer(CView* parent)
    : CScrollingContainer(parent, DragAxes::Both) {
  SetKindTag(kKind);
  GetContent()->SetAutoSize(true);
  GetContent()->SetAutoWidth(true);
  GetContent()->SetLayoutManager(layout_);
}

void CHorizontalListContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const auto& [id, value] : list) {
    if (id == Attribute::SelectOnFocus) selectOnFocus_ = value.Bool();
    if (id == Attribute::NoWrap) noWrap_ = value.Bool();
  }
  layout_->SetStartOffset(ScaleX(Style().layout.listStart));
  layout_->SetSpacing(ScaleX(Style().layout.listSpacing));
  GetContent()->Relayout();
}

bool CHorizontalListContainer::OnKey(CONTROL_ACTION action) {
  if (const auto direction = GetArrowDirection(action)) return Step(*direction);
  if (action == ACTION_HOME) return FocusEnd(Direction::Backward, Axis::Horizontal);
  return action == ACTION_END && FocusEnd(Direction::Forward, Axis::Horizontal);
}

void CHorizontalListContainer::OnEvent(Notification code) {
  if (code == Notification::Left || code == Notification::Right) {
    OnKey(ToAction(code));
  } else if (code == Notification::FocusGained) {
    OnChildFocused();
  } else {
    GetView()->BubbleEvent(code);
  }
}

bool CHorizontalListContainer::Step(Direction direction) {
  Ref<CView> next = FindFocusableBeyond(GetView()->GetRememberedFocus(), direction);
  Direction travel = direction;
  if (!next && noWrap_) {
    if (direction == Direction::Backward) PassLeftOn();
    return false;
  }
  if (!next) {
    next = FindFocusableChild(GetContent(), direction);
    travel = direction == Direction::Forward ? Direction::Backward : Direction::Forward;
  }
  if (!RevealAndFocus(next, Axis::Horizontal, travel)) return false;
  if (selectOnFocus_ && next->IsInScene()) next->OnKey(ACTION_SELECT);
  return true;
}

// A setup page hands the key straight back to its tabs.
void CHorizontalListContainer::PassLeftOn() {
  if (std::exchange(passingLeftOn_, true)) return;
  GetView()->BubbleEvent(Notification::Left);
  passingLeftOn_ = false;
}

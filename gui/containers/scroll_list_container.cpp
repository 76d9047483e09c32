#include "gui/containers/scroll_list_container.h"

CHorizontalScrollContainer::CHorizontalScrollContainer(CView* parent)
    : CScrollingContainer(parent, DragAxes::Both) {
  GetContent()->SetLayoutManager(layout_);
  GetContent()->AddListener(this, kRelaidOut, [this] { FitList(GetAxis()); });
}

Axis CHorizontalScrollContainer::GetAxis() const {
  return Style().layout.orientation == Orientation::Vertical ? Axis::Vertical : Axis::Horizontal;
}

void CHorizontalScrollContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  const LAYOUT_VALUES& values = Style().layout;
  const Axis axis = GetAxis();
  const bool vertical = axis == Axis::Vertical;
  if (values.orientation != Orientation::Unset) {
    layout_->SetLine(axis, vertical ? ScaleY(values.listStart) : ScaleX(values.listStart),
                     GetScrollMargin(axis));
    for (CView* view : {GetContentView(), GetViewport(), GetContent()}) {
      view->SetSize(GetView()->GetWidth() + (vertical ? values.extraCrossSize : 0),
                    GetView()->GetHeight() + (vertical ? 0 : values.extraCrossSize));
    }
  }
  GetContent()->Relayout();
  FitList(axis);
}

void CHorizontalScrollContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  FitList(Axis::Horizontal);
}

void CHorizontalScrollContainer::OnHeightChanged() {
  CContainer::OnHeightChanged();
  FitList(Axis::Vertical);
}

void CHorizontalScrollContainer::FitList(Axis axis) {
  if (axis == GetAxis()) UpdateLength(GetContent(), axis, layout_->GetExtent());
  UpdateLength(GetViewport(), axis, GetLength(GetContentView(), axis));
}

void CHorizontalScrollContainer::ResetScroll() {
  StopScrolling();
  GetContent()->Relayout();
  GetContent()->SetPosition(0, 0);
}

void CHorizontalScrollContainer::SetText(WidgetValue value) {
  CContainer::SetText(std::move(value));
  const auto ids = GetValue().Ids();
  const auto items = layout_->GetItems();
  for (size_t i = 0; i < std::min(ids.size(), items.size()); ++i) items[i]->SetId(ids[i]);
}

void CHorizontalScrollContainer::OnLeftUp(const POINTER_INPUT& /*input*/) {
  if (layout_->GetItems().empty()) return;
  layout_->Drop(GetContent());
  ReorderFocusItems(layout_->GetItems());
  IdList ids;
  for (const CView* item : layout_->GetItems()) ids.push_back(static_cast<uint16_t>(item->GetId()));
  if (HasId()) Notify(EventCode::Activate, std::move(ids));
}

bool CHorizontalScrollContainer::OnKey(CONTROL_ACTION action) {
  if (action == ACTION_HOME) return FocusEnd(Direction::Backward, GetAxis());
  if (action == ACTION_END) return FocusEnd(Direction::Forward, GetAxis());
  const auto direction = GetArrowDirection(action);
  if (!direction) return false;
  CView* next = FindFocusableBeyond(GetView()->GetRememberedFocus(), *direction);
  if (!RevealAndFocus(next, GetAxis(), *direction)) {
    GetView()->BubbleEvent(*direction == Direction::Forward ? Notification::Down
                                                            : Notification::Up);
  }
  return true;
}

void CHorizontalScrollContainer::OnEvent(Notification code) {
  if (code == Notification::FocusGained) return OnChildFocused();
  if (code == Notification::FocusLost) return;
  const CONTROL_ACTION action = ToAction(code);
  const bool sideways = action == ACTION_LEFT || action == ACTION_RIGHT;
  const bool upOrDown = !sideways && action != ACTION_NONE && action != ACTION_NEXT;
  if (GetAxis() == Axis::Vertical ? upOrDown : sideways) {
    OnKey(action);
  } else {
    GetView()->BubbleEvent(code);
  }
}

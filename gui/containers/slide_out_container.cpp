#include "gui/containers/slide_out_container.h"

#include "gui/widgets/navigation.h"

namespace {

constexpr int32_t kCornerSize = 20;

}  // namespace

CSlideOutContainer::CSlideOutContainer(CView* parent) : CPanelContainer(parent) {
  GetContent()->SetVisible(false);
  GetContent()->SetLayoutManager(layout_);
}

void CSlideOutContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  const LAYOUT_VALUES& values = Style().layout;
  if (values.orientation != Orientation::Unset) {
    const bool vertical = values.orientation == Orientation::Vertical;
    const auto scale = vertical ? ScaleY : ScaleX;
    layout_->SetOrientation(vertical ? Axis::Vertical : Axis::Horizontal);
    layout_->SetStartOffset(scale(values.listStart));
    layout_->SetSpacing(scale(values.listSpacing));
  }
  Style().images.normal.ShowOn(GetContent());
  GetContent()->Relayout();
}

bool CSlideOutContainer::OnKey(CONTROL_ACTION action) {
  return (action == ACTION_UP || action == ACTION_DOWN) &&
         MoveFocusBeyond(GetView()->GetRememberedFocus(), *GetArrowDirection(action));
}

void CSlideOutContainer::OnEvent(Notification code) {
  if (code == Notification::Up || code == Notification::Down) {
    OnKey(ToAction(code));
  } else if (code == Notification::FocusGained) {
    RelayFocusGained();
  } else {
    GetView()->BubbleEvent(code);
  }
}

void CSlideOutContainer::OnMouseEnter(const POINTER_INPUT& input) {
  const CView* view = GetView();
  const VIEW_POINT point = GetPointIn(view, input);
  if (open_ || slide_.IsRunning()) return;
  if (point.x < view->GetWidth() - kCornerSize || point.y > kCornerSize) return;
  if (!home_) home_ = {view->GetX(), view->GetY()};
  Slide(true);
}

// Home is where the panel stands in its parent, and the pointer is on the screen.
void CSlideOutContainer::OnMouseLeave(const POINTER_INPUT& input) {
  if (!open_ || slide_.IsRunning()) return;
  const CView* view = GetView();
  const int32_t parentX = view->GetParent() ? view->GetParent()->GetAbsoluteX() : 0;
  if (GetPointIn(view, input).x + view->GetAbsoluteX() < parentX + home_->x) Slide(false);
}

void CSlideOutContainer::Slide(bool open) {
  open_ = open;
  const VIEW_POINT outside{home_->x + GetView()->GetWidth(), home_->y};
  if (open) {
    GetView()->SetX(outside.x);
    GetContent()->SetVisible(true);
  }
  slide_.Start(GetView(), open ? *home_ : outside);
  for (CView* item : layout_->GetItems()) GetUiSystem().AddFocusItem(item, open);
}

void CSlideOutContainer::OnSlideEnd() {
  if (open_) return;
  GetView()->SetVisible(false);
  GetContent()->SetVisible(false);
  GetView()->SetPosition(home_->x, home_->y);
  GetFocusList().EnsureFocus();
}

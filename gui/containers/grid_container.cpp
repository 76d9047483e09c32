#include "gui/containers/grid_container.h"

#include "gui/widgets/navigation.h"

namespace {

constexpr int32_t kHighlightInset = 3;  // at the top and at the bottom

}  // namespace

CGridContainer::CGridContainer(CView* parent)
    : CContainer(parent),
      highlight_(Create<CView>(GetContentView())),
      listView_(Create<CView>(GetContentView())) {
  GetContentView()->SetClipChildren(false);
  listView_->SetLayoutManager(layout_);
  listView_->AddListener(this, kRelaidOut, [this] {
    if (GetView()->IsAutoHeight()) OnHeightChanged();
  });
}

void CGridContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const auto& [id, value] : list) {
    if (id == Attribute::GridMode) mode_ = value.As<GridMode>();
  }
  layout_->SetSpacing(ScaleSpacing(Style().layout));
  layout_->SetFromBottomRight(mode_ == GridMode::FromBottomRight);
  listView_->Relayout();
  OnYChanged();
  OnHeightChanged();
}

void CGridContainer::OnYChanged() {
  UpdatePosition(highlight_, Axis::Vertical, GetContentView()->GetY() + kHighlightInset);
}

void CGridContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  listView_->SetWidth(GetContentView()->GetWidth());
  highlight_->SetWidth(GetContentView()->GetWidth());
}

void CGridContainer::OnHeightChanged() {
  const int32_t height =
      GetView()->IsAutoHeight() ? layout_->GetExtent() : GetView()->GetHeight() - 2 * GetInsetY();
  UpdateLength(listView_, Axis::Vertical, height);
  UpdateLength(highlight_, Axis::Vertical, std::max(height - 2 * kHighlightInset, 0));
  UpdateLength(GetContentView(), Axis::Vertical, height);
}

void CGridContainer::OnEvent(Notification code) {
  const PER_LOOK<SkColor>& colours = Style().background;
  switch (code) {
    case Notification::ApplyOrder: return RelayApplyOrder();
    case Notification::Left:
    case Notification::Right: return OnNavigation(code, mode_ != GridMode::Row);
    case Notification::Next: return OnNavigation(code, mode_ == GridMode::CycleAll);
    case Notification::FocusGained: return OnChildFocused();
    case Notification::FocusLost: return OnChildBlurred();
    case Notification::PointerEntered:
      return ShowHighlight(!childFocused_ && colours.hover != 0 ? colours.hover : colours.focus);
    case Notification::PointerLeft:
      if (!childFocused_) HideHighlight();
      return;
    default: return GetView()->BubbleEvent(code);
  }
}

void CGridContainer::OnNavigation(Notification code, bool cycles) {
  if (!cycles) return GetView()->BubbleEvent(code);
  MoveFocusBeyond(GetView()->GetRememberedFocus(),
                  code == Notification::Left ? Direction::Backward : Direction::Forward, listView_);
}

void CGridContainer::OnChildFocused() {
  RelayFocusGained();
  Notify(EventCode::RowFocusGained);
  childFocused_ = true;
  ShowHighlight(Style().background.focus);
}

void CGridContainer::OnChildBlurred() {
  GetView()->BubbleEvent(Notification::FocusLost);
  Notify(EventCode::RowFocusLost);
  childFocused_ = false;
  HideHighlight();
}

// The focus image, or failing that a bar of the colour.
void CGridContainer::ShowHighlight(SkColor colour) {
  if (!Style().images.focus.ShowOn(GetView()) && colour != 0) {
    highlight_->SetBackgroundColour(colour);
  }
}

void CGridContainer::HideHighlight() {
  if (Style().images.focus.IsSet()) {
    GetView()->SetImageShown(false);
  } else if (highlight_->GetBackgroundColour() != 0) {
    highlight_->SetBackgroundColour(0);
  }
}

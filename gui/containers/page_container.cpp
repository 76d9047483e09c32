#include "gui/containers/page_container.h"

#include "gui/core/desktop.h"

bool gPageTransitionIdle = true;

CPageContainer::CPageContainer(CView* parent) : CContainer(parent) { SetKindTag(kKind); }

CPageContainer::~CPageContainer() {
  SetTimerPeriod(0);
  if (slide_.IsRunning()) gPageTransitionIdle = true;
}

void CPageContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const auto& [id, value] : list) {
    if (id == Attribute::Navigation) navigation_ = value.As<PageNavigation>();
    if (id == Attribute::TimerPeriod) SetTimerPeriod(value.Int());
    if (id == Attribute::ClipChildren) GetView()->SetClipChildren(true);
  }
}

void CPageContainer::SetTimerPeriod(int32_t ticks) {
  if (timer_ != kNoTimer) GetTimerManager().RemoveTimer(timer_);
  timer_ = ticks > 0 ? GetTimerManager().AddCallbackTimer(this, ticks) : kNoTimer;
}

void CPageContainer::StartSlide() {
  CView* view = GetView();
  if (!home_) home_ = {view->GetX(), view->GetY()};
  if (fadeOut_) view->SetVisible(true);
  slide_.StartAnimation();
  gPageTransitionIdle = false;
}

void CPageContainer::OnProgress(int32_t /*id*/, double t) {
  CView* view = GetView();
  if (fadeOut_) {
    view->SetAlpha(static_cast<uint8_t>((1.0 - t) * kOpaqueAlpha));
  } else {
    view->SetPosition(Interpolate(home_->x + view->GetWidth(), home_->x, t), home_->y);
  }
}

void CPageContainer::OnEnd(int32_t /*id*/) {
  CView* view = GetView();
  if (std::exchange(fadeOut_, false)) {
    view->SetAlpha(kOpaqueAlpha);
    view->SetVisible(false);
  }
  if (home_) view->SetPosition(home_->x, home_->y);
  gPageTransitionIdle = true;
}

void CPageContainer::SlideEnd() {
  slide_.Stop();
  OnEnd(0);
}

bool CPageContainer::OnKey(CONTROL_ACTION action) {
  if (action == ACTION_HOME) {
    GetUiSystem().FocusFirstItem();
    return true;
  }
  if (action == ACTION_END) {
    FocusLastItem();
    return true;
  }
  if (const auto direction = GetArrowDirection(action == ACTION_NEXT ? ACTION_DOWN : action)) {
    const bool forward = *direction == Direction::Forward;
    if (MoveFocusTo(GetFocusItem(forward ? FocusItem::Next : FocusItem::Previous)) ||
        MoveFocusTo(GetFocusItem(forward ? FocusItem::FirstEnabled : FocusItem::LastEnabled))) {
      return true;
    }
  }
  WIDGET_EVENT event = MakeKeyEvent(action);
  Notify(event);
  return event.handled;
}

// A list round the last item gets the key too, to scroll there. A page would only begin again.
void CPageContainer::FocusLastItem() {
  const Ref<CView> last = GetFocusItem(FocusItem::LastEnabled);
  if (!MoveFocusTo(last)) return;
  for (Ref<CView> view = last->GetControlledAncestor(); view;
       view = view->GetControlledAncestor()) {
    if (view->GetController()->IsKindOf(kKind) || view->OnKey(ACTION_END)) return;
  }
}

void CPageContainer::OnEvent(Notification code) {
  CView* view = GetView();
  if (!view->GetParent()) return;
  if (navigation_ == PageNavigation::PassEverything) return view->BubbleEvent(code);
  const bool tabAreas = navigation_ == PageNavigation::TabAreas;
  switch (code) {
    case Notification::Left: return OnArrow(code, Direction::Backward);
    case Notification::Right: return OnArrow(code, Direction::Forward);
    case Notification::Up: return OnVerticalArrow(code, Direction::Backward);
    case Notification::Down: return OnVerticalArrow(code, Direction::Forward);
    case Notification::Next:
      if (!tabAreas) return view->BubbleEvent(code);
      MoveFocusBeyond(view->GetRememberedFocus(), Direction::Forward, view);
      return;
    case Notification::FocusGained:
      RelayFocusGained();
      if (!tabAreas) view->UpdateSelection();
      return;
    case Notification::Redraw: view->Redraw(); return view->BubbleEvent(code);
    default: return;
  }
}

void CPageContainer::OnVerticalArrow(Notification code, Direction direction) {
  using enum PageNavigation;
  if (navigation_ == Wrap || navigation_ == PassAtEnds) return OnArrow(code, direction);
  const PageNavigation passesThisWay = direction == Direction::Forward ? RowPassDown : RowPassUp;
  if (navigation_ == RowPassBoth || navigation_ == passesThisWay) GetView()->BubbleEvent(code);
}

void CPageContainer::OnArrow(Notification code, Direction direction) {
  using enum PageNavigation;
  CView* view = GetView();
  const bool topLevel = view->GetControlledAncestor() == GetDesktop().GetContentRoot();
  const bool wraps = navigation_ != TabAreas &&
                     (topLevel || (navigation_ != PassAtEnds && navigation_ != RowClosed));
  if (MoveFocusBeyond(view->GetRememberedFocus(), direction, wraps ? view : nullptr)) return;
  if (!wraps && navigation_ != RowClosed) view->BubbleEvent(code);
}

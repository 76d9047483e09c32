#include "gui/input/input_dispatcher.h"

#include "gui/core/desktop.h"
#include "gui/core/singleton.h"
#include "gui/core/ui_system.h"
#include "gui/input/focus_list.h"

namespace {

// How far from the press a release may lie and still be a click.
constexpr int32_t kClickSlack = 20;

bool IsNear(int32_t a, int32_t b) { return a - b <= kClickSlack && b - a <= kClickSlack; }

// Any handler may rebuild the page; a view that has left the scene gets no further events.
void Send(const Ref<CView>& view, void (CView::*handler)(const POINTER_INPUT&), int32_t x,
          int32_t y, CView* hit) {
  if (!view || !view->IsInScene()) return;
  (view.Get()->*handler)({x - view->GetAbsoluteX(), y - view->GetAbsoluteY(), view, hit});
}

// The hovered widget shows the hand, if it takes clicks, and takes it back when the pointer
// leaves. Without a hovered view, no widget is left to do that.
void ShowArrow() {
  if (const CDesktop* desktop = FindDesktop()) desktop->GetCursor()->SetShape(CursorShape::Arrow);
}

}  // namespace

CInputDispatcher& GetInputDispatcher() { return Singleton<CInputDispatcher>::Get(); }

CInputDispatcher::CInputDispatcher() {
  GetUiSystem().AddPointerListener(this);
  hovered_.SetGoneHandler(ShowArrow);
}

void CInputDispatcher::ResetHover() {
  if (std::exchange(hovered_, nullptr)) ShowArrow();
}

Ref<CView> CInputDispatcher::HitTest(int32_t x, int32_t y) const {
  return root_ ? root_->HitTest(x, y, true) : nullptr;
}

// Any move between press and release makes it a drag, not a click.
void CInputDispatcher::Move(int32_t x, int32_t y) {
  press_.reset();
  const Ref<CView> hit = HitTest(x, y);
  if (hovered_.Get() != hit.Get()) {
    Send(std::exchange(hovered_, nullptr).Get(), &CView::OnMouseLeave, x, y, hit);
  }
  if (pressed_) {
    Send(pressed_.Get(), &CView::OnDrag, x, y, hit);
  } else {
    hovered_ = hit.Get();
    Send(hit, &CView::OnMouseEnter, x, y, hit);
  }
}

void CInputDispatcher::LeftDown(int32_t x, int32_t y) {
  const Ref<CView> hit = HitTest(x, y);
  if (!hit) return;
  pressed_ = hit.Get();
  press_ = {x, y};
  Send(hit, &CView::OnLeftDown, x, y, hit);
}

void CInputDispatcher::LeftUp(int32_t x, int32_t y) {
  const auto press = std::exchange(press_, std::nullopt);
  const Ref<CView> pressed = std::exchange(pressed_, nullptr).Get();
  if (!pressed) return;
  const Ref<CView> hit = HitTest(x, y);
  const Ref<CView> focused = GetFocusList().GetItem(FocusItem::Current);
  const bool focusIsElsewhere = focused && focused.Get() != pressed.Get();

  if (focusIsElsewhere) Send(focused, &CView::OnPressedElsewhere, x, y, hit);
  Send(pressed, &CView::OnLeftUp, x, y, hit);
  if (!press || !IsNear(x, press->x) || !IsNear(y, press->y) || !pressed->IsInScene()) return;
  if (focusIsElsewhere) GetFocusList().SetFocus(pressed);
  Send(pressed, &CView::OnClick, x, y, hit);
}

// No view reacts to the right button, but the one under it counts as pressed until a left release.
void CInputDispatcher::RightDown(int32_t x, int32_t y) {
  if (const Ref<CView> hit = HitTest(x, y)) pressed_ = hit.Get();
}

void CInputDispatcher::RightUp(int32_t x, int32_t y) { RightDown(x, y); }

void CInputDispatcher::Code4(int32_t x, int32_t y) {
  const Ref<CView> hit = HitTest(x, y);
  Send(hit, &CView::OnCode4, x, y, hit);
}

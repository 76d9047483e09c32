// CView: listeners, notifications, input, focus and selection.

#include <algorithm>

#include "gui/animation/delegate.h"
#include "gui/view/view.h"

namespace {

using Step = CView* (CView::*)() const;

CView* FindFocusable(CView* start, Step sibling, Step child) {
  for (CView* view = start; view; view = (view->*sibling)()) {
    if (!view->IsVisible()) continue;
    if (view->GetController() && view->IsFocusable() && view->IsEnabled()) return view;
    for (CView* inner : {view->GetRememberedFocus(), (view->*child)()}) {
      if (CView* found = inner != view ? FindFocusable(inner, sibling, child) : nullptr) {
        return found;
      }
    }
  }
  return nullptr;
}

void MarkSelected(CView* view, bool selected) {
  if (!view) return;
  view->SetSelected(selected);
  if (CElement* controller = view->GetController()) controller->SyncSelected();
}

}  // namespace

void CView::AddListener(CViewListener* listener, uint32_t mask) {
  listeners_.push_back({listener, mask});
}

CViewListener* CView::AddListener(CElement* owner, uint32_t mask, std::function<void()> action) {
  const Ref<CDelegate> delegate = Make<CDelegate>(owner, std::move(action));
  AddListener(delegate, mask);
  return delegate;
}

// The entry stays, empty, because a notification may be walking the list.
void CView::RemoveListener(CViewListener* listener) {
  const auto entry = std::ranges::find_if(
      listeners_, [listener](const LISTENER& e) { return e.listener == listener; });
  if (entry != listeners_.end()) *entry = {};
}

void CView::NotifyListeners(uint32_t code) {
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (listeners_[i].mask & code) Ref<CViewListener>(listeners_[i].listener)->OnViewChanged();
  }
}

void CView::PostEvent(Notification code) {
  const Ref<CView> self = this;
  if (controller_) controller_->OnEvent(code);
}

void CView::BubbleEvent(Notification code) {
  if (CView* ancestor = GetControlledAncestor()) ancestor->PostEvent(code);
}

void CView::BroadcastEvent(Notification code) {
  const Ref<CView> self = this;
  PostEvent(code);
  ForEachChild([code](CView* child) { child->BroadcastEvent(code); });
}

void CView::NotifyFocus() {
  const Ref<CView> self = this;
  if (controller_) controller_->OnFocus();
}

void CView::NotifyBlur() {
  const Ref<CView> self = this;
  if (controller_) controller_->OnBlur();
}

bool CView::OnKey(CONTROL_ACTION action) {
  const Ref<CView> self = this;
  return controller_ && controller_->OnKey(action);
}

void CView::OnTimer(int32_t timerId) {
  const Ref<CView> self = this;
  if (controller_) controller_->OnTimer(timerId);
}

void CView::Deliver(PointerHandler handler, const POINTER_INPUT& input) {
  const Ref<CView> self = this;
  if (controller_) (controller_.Get()->*handler)(input);
}

void CView::DeliverOrBubble(PointerHandler handler, const POINTER_INPUT& input) {
  if (CView* receiver = controller_ ? this : GetControlledAncestor()) {
    receiver->Deliver(handler, input);
  }
}

void CView::OnClick(const POINTER_INPUT& input) { Deliver(&CElement::OnClick, input); }

void CView::OnCode4(const POINTER_INPUT& input) { Deliver(&CElement::OnCode4, input); }

void CView::OnDrag(const POINTER_INPUT& input) { Deliver(&CElement::OnDrag, input); }

void CView::OnLeftDown(const POINTER_INPUT& input) {
  DeliverOrBubble(&CElement::OnLeftDown, input);
}

void CView::OnLeftUp(const POINTER_INPUT& input) { DeliverOrBubble(&CElement::OnLeftUp, input); }

void CView::OnPressedElsewhere(const POINTER_INPUT& input) {
  DeliverOrBubble(&CElement::OnPressedElsewhere, input);
}

void CView::OnMouseEnter(const POINTER_INPUT& input) {
  DeliverOrBubble(&CElement::OnMouseEnter, input);
}

void CView::OnMouseLeave(const POINTER_INPUT& input) {
  DeliverOrBubble(&CElement::OnMouseLeave, input);
}

CView* CView::HitTest(int32_t x, int32_t y, bool inputOnly) {
  if (!visible_) return nullptr;
  const bool inside = ContainsPoint(x, y);
  if (clipChildren_ && !inside) return nullptr;
  for (CView* child = lastChild_; child; child = child->prevSibling_) {
    CView* hit = child->HitTest(x, y, inputOnly);
    if (hit && (!inputOnly || hit->acceptsInput_)) return hit;
  }
  return inside ? this : nullptr;
}

CView* CView::FindFocusableForward(CView* start) {
  return FindFocusable(start, &CView::GetNextSibling, &CView::GetFirstChild);
}

CView* CView::FindFocusableBackward(CView* start) {
  return FindFocusable(start, &CView::GetPrevSibling, &CView::GetLastChild);
}

void CView::UpdateSelection() {
  if (!tracksSelection_) return;
  MarkSelected(std::exchange(selectedChild_, nullptr), false);
  CView* deepest = rememberedFocus_;
  while (deepest && deepest->rememberedFocus_ && deepest->rememberedFocus_ != deepest) {
    deepest = deepest->rememberedFocus_;
  }
  selectedChild_ = deepest;
  MarkSelected(deepest, true);
}

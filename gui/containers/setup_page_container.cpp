#include "gui/containers/setup_page_container.h"

#include "gui/containers/horizontal_list_container.h"

namespace {

bool IsControlledBy(const CView* view, KindTag kind) {
  return view && view->GetController() && view->GetController()->IsKindOf(kind);
}

}  // namespace

void CZeltSetupPageContainer::OnEvent(Notification code) {
  CView* view = GetView();
  if (!view->GetParent()) return;
  switch (code) {
    case Notification::Left:
    case Notification::Right: return OfferToTabs(ToAction(code));
    case Notification::Next: return view->BubbleEvent(code);
    case Notification::FocusGained:
      RelayFocusGained();
      view->UpdateSelection();
      return ReportSubPageFocus();
    default: return;
  }
}

void CZeltSetupPageContainer::OfferToTabs(CONTROL_ACTION action) {
  CView* child = GetView()->GetFirstChild();
  while (child && !IsControlledBy(child, CHorizontalListContainer::kKind)) {
    child = child->GetNextSibling();
  }
  if (child) child->OnKey(action);
}

void CZeltSetupPageContainer::ReportSubPageFocus() {
  const CView* focused = GetView()->GetRememberedFocus();
  if (!IsControlledBy(focused, CPageContainer::kKind)) return;
  while (focused->GetRememberedFocus()) focused = focused->GetRememberedFocus();
  const CContainer* widget = CContainer::Of(focused);
  if (!widget) return;
  WIDGET_EVENT event{.code = EventCode::SubPageFocused, .subject = widget->GetId()};
  Notify(event);
}

#include "gui/containers/popup_container.h"

void CPopupContainer::OnEvent(Notification code) {
  CView* view = GetView();
  const CONTROL_ACTION action = code == Notification::Next ? ACTION_RIGHT : ToAction(code);
  if (const auto direction = GetArrowDirection(action)) {
    MoveFocusBeyond(view->GetRememberedFocus(), *direction, view);
  } else if (code == Notification::FocusGained) {
    RelayFocusGained();
    view->UpdateSelection();
  }
}

#include "gui/widgets/navigation.h"

#include "gui/core/ui_system.h"

namespace {

struct NAVIGATION_KEY {
  CONTROL_ACTION action;
  Notification code;
};

constexpr NAVIGATION_KEY kNavigationKeys[] = {
    {ACTION_LEFT, Notification::Left},      {ACTION_RIGHT, Notification::Right},
    {ACTION_UP, Notification::Up},          {ACTION_DOWN, Notification::Down},
    {ACTION_PAGE_UP, Notification::PageUp}, {ACTION_PAGE_DOWN, Notification::PageDown},
    {ACTION_NEXT, Notification::Next},      {ACTION_HOME, Notification::Home},
    {ACTION_END, Notification::End},
};

}  // namespace

std::optional<Notification> ToNotification(CONTROL_ACTION action) {
  for (const NAVIGATION_KEY& key : kNavigationKeys) {
    if (key.action == action) return key.code;
  }
  return std::nullopt;
}

CONTROL_ACTION ToAction(Notification code) {
  for (const NAVIGATION_KEY& key : kNavigationKeys) {
    if (key.code == code) return key.action;
  }
  return ACTION_NONE;
}

std::optional<Direction> GetArrowDirection(CONTROL_ACTION action) {
  if (action == ACTION_LEFT || action == ACTION_UP) return Direction::Backward;
  if (action == ACTION_RIGHT || action == ACTION_DOWN) return Direction::Forward;
  return std::nullopt;
}

CView* FindFocusableBeyond(CView* from, Direction direction) {
  if (!from) return nullptr;
  return direction == Direction::Forward ? CView::FindFocusableForward(from->GetNextSibling())
                                         : CView::FindFocusableBackward(from->GetPrevSibling());
}

CView* FindFocusableChild(CView* parent, Direction direction) {
  return direction == Direction::Forward ? CView::FindFocusableForward(parent->GetFirstChild())
                                         : CView::FindFocusableBackward(parent->GetLastChild());
}

bool MoveFocusTo(CView* view) {
  if (view) GetUiSystem().SetFocus(view);
  return view != nullptr;
}

bool MoveFocusBeyond(CView* from, Direction direction, CView* wrapIn) {
  CView* next = FindFocusableBeyond(from, direction);
  return MoveFocusTo(next || !wrapIn ? next : FindFocusableChild(wrapIn, direction));
}

// Moving the keyboard focus among sibling views.
#pragma once

#include <optional>

#include "gui/view/view.h"
#include "post/input/control_action.h"

enum class Direction : uint8_t { Backward, Forward };

// Each navigation key has a notification, by which a widget leaves the key to its container.
std::optional<Notification> ToNotification(CONTROL_ACTION action);
// ACTION_NONE for a notification that stands for no key.
CONTROL_ACTION ToAction(Notification code);
// Left and up go backward, right and down forward.
std::optional<Direction> GetArrowDirection(CONTROL_ACTION action);

// The nearest view that can take the focus beyond `from` (which may be null), among its siblings
// and their subtrees.
CView* FindFocusableBeyond(CView* from, Direction direction);
// The same among all the parent's children, from the first forward or from the last backward.
CView* FindFocusableChild(CView* parent, Direction direction);

// Gives the view the focus; false for null.
bool MoveFocusTo(CView* view);
// Moves the focus beyond `from`; with `wrapIn`, the search goes on at the other end of that view's
// children. False when nothing was found.
bool MoveFocusBeyond(CView* from, Direction direction, CView* wrapIn = nullptr);

#pragma once

#include "pages/model/node.h"

// The `onEvent` of a "Search on FAQ" button with Attribute::NotifyPointer. A card above the bottom
// bar shows from a press, or from the pointer's arrival, until the pointer or the focus leaves.
void OnFaqButtonEvent(GUI_NODE& button, WIDGET_EVENT& event);

#pragma once

#include "pages/model/node.h"

// The callback of every widget whose node has a handler. It passes the event to the node's
// behaviour, and keys that nobody used to the hot keys.
void DispatchGuiEvent(WidgetId id, WIDGET_EVENT& event);

bool HasHandler(const GUI_NODE& node);

// False while the panel of a date or time editor is open.
bool IsDateTimePanelClosed();

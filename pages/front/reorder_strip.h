// Lists whose items the user puts in order: by dragging them, or with + and - on the focused one.
#pragma once

#include "pages/model/node.h"

// Gives a HorizontalScroll node new items, one for each id. `appendItem` makes an item's node, and
// `onReorder` hears the ids whenever they are in a new order.
void FillReorderStrip(GUI_NODE& strip, const IdList& ids,
                      const std::function<void(uint16_t id)>& appendItem,
                      std::function<void(const IdList&)> onReorder);

// The `onEvent` of the page container around a strip, which is where unused keys arrive.
void MoveStripItemByKey(GUI_NODE& page, WIDGET_EVENT& event);

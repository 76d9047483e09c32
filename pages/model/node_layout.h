// From a page's tables to the attributes of a widget.
#pragma once

#include "pages/model/node.h"

// Gives a subtree a layout table of its own. It serves the widgets made from now on, also those of
// nodes that are added later.
void ApplyLayoutAttributes(GUI_NODE& node, LayoutTable layout);

// Overrides one attribute, in design pixels. A widget that exists gets its whole list again, so it
// also goes back to the position that the list gives it.
void SetNodeAttribute(GUI_NODE& node, Attribute id, AttributeValue value);

// All attributes of the node, scaled to the screen.
std::vector<GUI_ATTRIBUTE> BuildAttributeList(const GUI_NODE& node);

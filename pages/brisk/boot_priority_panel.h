// The enabled boot options in their order, which the user changes by dragging them.
#pragma once

#include "pages/model/node.h"

// "Switch all" lets the panel take the room of `above`.
void AppendBootPriorityPanel(GUI_NODE& column, GUI_NODE& above);

// From the variable cache. An order that was not committed is lost.
void BuildBriskBootPriorityItems();

// The memory modules with their overclocking profile, and the drives.
#pragma once

#include "pages/model/node.h"

void AppendInventoryPanel(GUI_NODE& page);

// Shows the profile that the board reports, or with `disabled` none.
void RefreshBriskMemoryProfile(bool disabled);

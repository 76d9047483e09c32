#pragma once

#include "pages/model/node.h"

// The side panel with the processor's, the memory's and the supply's readings. While its page is
// shown it takes one new reading per tick.
void BuildHardwareMonitorPanel(GUI_NODE& page, NODE_FRAME frame);

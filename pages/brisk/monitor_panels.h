// The live parts of Brisk Mode: temperatures, the core voltage and the fans.
#pragma once

#include "pages/model/node.h"

void AppendSensorColumns(GUI_NODE& informationPanel);
void AppendFanPanel(GUI_NODE& page);

// Once a second: reads the next sensor in turn, and the processor's temperature after the last.
void RefreshBriskMonitor();
// All of them at once, so that the page does not come up empty.
void ReadAllBriskSensors();

// The fan icons turn at their fans' speeds, or all stand still.
void UpdateBriskFanAnimations(bool run);

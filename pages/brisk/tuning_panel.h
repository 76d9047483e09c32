// "Brisk System Tuning": the choice of a performance mode, which is applied only on a commit.
#pragma once

#include "pages/model/node.h"

GUI_NODE& AppendTuningPanel(GUI_NODE& column);

// Takes the mode from the settings, and shows it.
void LoadBriskPerformanceMode();
void CommitBriskPerformanceMode();

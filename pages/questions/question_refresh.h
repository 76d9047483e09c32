// Bringing question rows up to date after values have changed, and as time passes.
#pragma once

#include "pages/model/node.h"

// Marks what has changed in the question rows at or below `node`; RefreshNode shows it.
void RefreshPageQuestions(GUI_NODE* node);

// Does so for the form that is on the form page, and shows the result.
void RefreshAfterValueChange();

// For each tick of Advanced Mode: reads again the questions of gCurrentTabPage whose time has come.
void TickQuestionRefresh();

// The tabs of Advanced Mode, and which form page is open under them.
#pragma once

void BuildAdvancedModeTabs();

// Whether the open page was reached from the Starlist tab.
bool IsStarlistTabActive();

// The tabs of Advanced Mode, and which form page is open under them.
#pragma once

void BuildAdvancedModeTabs();

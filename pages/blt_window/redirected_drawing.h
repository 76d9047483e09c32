// The connection to a component that draws into a floating window of setup. The edit boxes reach
// it through gui/ports.h. Without such a component, all of this does nothing.
#pragma once

// After a page has been shown: the window goes away under an overlay page and comes back after it.
void KeepBltWindowAbovePage(bool isOverlay);

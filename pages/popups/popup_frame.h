// What the popups have in common: the dimmed screen with a band across it, and the modal loop.
#pragma once

#include "pages/model/node.h"

// A new page with these rows on its band. Escape leaves it as LeavePopup does.
GUI_NODE* BuildBandPopup(int16_t bandHeight, RowTable rows);

// Shows the page and returns when its loop was ended, with the form page shown again.
void RunModalPopup(GUI_NODE* page, GUI_NODE* focus = nullptr);

// Gives a list box these entries, with the highlight on `current`.
void FillListBox(GUI_NODE& list, std::vector<std::u16string> entries, size_t current = 0);

// What the question rows and the entry into setup need from Advanced Mode, which defines these
// functions, as it does BuildFormPages and GoToFormPage of engine/ports.h.
#pragma once

#include "pages/model/node.h"

void BuildAdvancedModePage();

// Makes Advanced Mode the form page and shows it at this page, with the focus on its first row.
void OpenAdvancedMode(const PAGE_INFO& page);

// Null when the page has not been built, and while there is no Advanced Mode.
GUI_NODE* FindFormPageNode(size_t pageId);

// Puts the focus on the tab of the page shown, without opening the tab's page again: for when the
// page has no question to focus, or has been taken away with the focus in it.
void ParkFocusOnTab();

// Shows the row's help, or with `clear` none. The row is remembered in gCurrentTabPage already.
void OnQuestionRowFocus(GUI_NODE& row, bool clear);

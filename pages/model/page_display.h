// Which page is on the screen.
#pragma once

#include "pages/model/node.h"

// The page that was shown last.
extern NodeRef gCurrentPageNode;

// The page that popups return to, and the node that then gets the focus.
extern NodeRef gFormPageNode;
extern NodeRef gFormFocusControl;

// Brings a page to the front, refreshed, with the focus on `focus` if that is in it. Nothing for a
// null page.
void ShowPage(GUI_NODE* page, GUI_NODE* focus = nullptr);

bool IsOnCurrentPage(GUI_NODE& node);

// Shows gFormPageNode with the focus on gFormFocusControl.
void ReturnToFormPage();

// What Escape does in a popup: ends its modal loop if it runs one, else returns to the form page.
void LeavePopup();

// The black page behind the boot popup, and while the forms are read.
void ShowLoadingPage();

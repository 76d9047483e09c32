// The launcher that setup falls back to: five buttons, in an order of the user's own.
#pragma once

#include "pages/model/node.h"

extern NodeRef gFrontPageRoot;

void BuildFrontPage();

// Makes it the form page and shows it.
void ReturnToFrontPage();

// Stores the order of the buttons; part of every save and exit.
void SaveFrontPageLayout();

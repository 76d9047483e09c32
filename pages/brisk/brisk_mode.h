// Brisk Mode: the machine and its most used settings on one screen.
#pragma once

#include "pages/model/node.h"

extern NodeRef gBriskModeRoot;

void BuildBriskModePage();

// The two directions of the switch between the modes. Leaving takes the page's settings along.
void ShowBriskModePage();
void ShowAdvancedModePage();

// Moves an order that was dragged together into the variable cache.
void CommitBriskBootOrder();
// Before a save: the same for the performance mode too. Nothing unless Brisk Mode is the form page.
void CommitBriskSettings();

// After defaults were loaded: forgets what was not committed. Nothing unless it is the form page.
void ReloadBriskSettings();

void RefreshBriskFanPreview();

#pragma once

// What the toolkit needs from the pages, which define these functions.

// Called by the main loop while gPageRefreshRequested is set: shows Advanced Mode again with the
// focus that was asked for.
void ShowRefreshedPage();

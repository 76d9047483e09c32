#pragma once

#include "gui/widgets/widget_event.h"

// What the toolkit needs from the pages, which define these functions.

// Called by the main loop while gPageRefreshRequested is set: shows Advanced Mode again with the
// focus that was asked for.
void ShowRefreshedPage();

// Shows "Invalid Input Range", then the current page again with the focus on this edit box.
void ShowInvalidInputRange(WidgetId box);

// Whether Enter in this masked edit box reports its text.
bool IsCommittingPasswordField(WidgetId box);

// The values are the modes of the on-screen keyboard's component.
enum class KeyboardMode : uint8_t { Numeric = 1, Text = 3 };

// The on-screen keyboard is another component's, drawn in the floating window. Without that
// component these do nothing, and no point is inside the window.
void ShowOnScreenKeyboard(KeyboardMode mode);
// Hides the window if an edit box showed it.
void HideBltWindow();
bool IsPointerInBltWindow();

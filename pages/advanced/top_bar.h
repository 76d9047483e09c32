// The behaviours of the tool buttons that both modes have.
#pragma once

#include "pages/model/node.h"

// For the `onEvent` of a button with Attribute::NotifyPointer.
void ShowButtonTip(const WIDGET_EVENT& event, StringId tip);

// The `onEvent` of the language button.
void OnLanguageButtonEvent(GUI_NODE& button, WIDGET_EVENT& event);

// The switch between the modes, which keeps Advanced Mode's focus for the way back.
void SwitchToBriskMode();
void SwitchToAdvancedMode();

// The dialogs that come up over Brisk Flash's page, one at a time.
#pragma once

#include "pages/model/node.h"
#include "resources/skin_ids.h"

// Places for the buttons at the foot of a dialog.
inline constexpr NODE_FRAME kDialogLeftButton = {480, 517, 130, 35};
inline constexpr NODE_FRAME kDialogRightButton = {622, 517, 130, 35};

// One of the ways that a dialog offers. A first press chooses it; a second, or Next, proceeds.
struct DIALOG_CHOICE {
  StringId text;
  SkinImage icon;
  SkinImage hotIcon;
  SkinImage chosenIcon;
  void (*proceed)();
};

// Builds an empty dialog in place of the last. The caller appends its rows and shows it.
GUI_NODE& BuildUpdateDialog(StringId title, StringId prompt);

// Appends a strip of choices and its Next button. Returns the first choice.
GUI_NODE& AppendChoices(GUI_NODE& dialog, std::span<const DIALOG_CHOICE> choices, NODE_FRAME next);

// Goes back to the page beneath.
void CloseUpdateDialog();

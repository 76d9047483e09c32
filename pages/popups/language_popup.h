#pragma once

#include "pages/model/node.h"

// Lists the languages below the button. A choice is stored at once.
void OpenLanguagePopup(GUI_NODE& button);

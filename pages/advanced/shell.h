// The places in Advanced Mode's page that its other files fill.
#pragma once

#include "pages/model/node.h"
#include "pages/questions/form_navigation.h"

enum class ShellPart { TabStrip, FormHost, HelpText };

inline constexpr NODE_FRAME kFormHostFrame = {0, 128, 824, 508};

// Null while there is no Advanced Mode.
GUI_NODE* FindShellPart(ShellPart part);

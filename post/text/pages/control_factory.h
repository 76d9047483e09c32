#pragma once

#include "post/text/objects/control.h"

// A control of the class that shows this type, wired to the page tree. Null when there is none.
Owned<Control> CreateControl(ControlType type);

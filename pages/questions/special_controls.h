// Submenu questions that are really commands, by way of a special record of the setup data.
#pragma once

#include "engine/model/records.h"

// True when the command was all there is to do; false when the submenu is still to be opened.
bool HandleSpecialControl(CONTROL_INFO& control);

// The submenu entries that the setup data makes commands of.
#pragma once

#include <optional>

#include "engine/model/records.h"

// Does what the control's special record says, if it has one. Nothing is booted while a reset is
// due: the user is asked to save and reset instead, and the answer, which is then returned, is the
// application's exit result.
std::optional<bool> RunSubmenuSpecialAction(CONTROL_INFO& control);

// What both front ends share: every action of a record but the boot of an entry, and the launch of
// its file or of the first of its paths that starts.
void RunSpecialCommand(CONTROL_INFO& control, const SPECIAL_RECORD& record, uint16_t n);
bool LaunchSpecialRecord(const SPECIAL_RECORD& record);

// A dynamic question is the pattern for a list of entries that exist only at run time: one for each
// boot option, legacy group, drive, driver or form set.
#pragma once

#include "pages/model/node.h"

bool IsDynamicQuestion(const CONTROL_INFO& control);

// The entries as they are now.
std::vector<Ref<DYNAMIC_ENTRY>> ListDynamicEntries(const CONTROL_INFO& pattern);

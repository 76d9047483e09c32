// Finding settings by a part of their English prompt.
#pragma once

#include <string_view>
#include <vector>

#include "engine/model/records.h"

// The value questions of the board's main form set whose prompt contains the query, whatever the
// case of its letters a to z. Hidden questions are found too.
std::vector<CONTROL_INFO*> RunSearch(std::u16string_view query);

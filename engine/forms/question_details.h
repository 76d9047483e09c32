// What the scope of a question says about its defaults, flags and refresh.
#pragma once

#include <vector>

#include "engine/model/records.h"

// For a control whose handle, question and condition are set.
void ParseQuestionDetails(CONTROL_INFO& control);

// An IFR value as the control's variable holds it: a string as its text, and anything cut or
// padded to the question's storage. Empty for a type that has no value.
std::vector<uint8_t> StoreTypedValue(const CONTROL_INFO& control, IfrType type, ByteView value);

// What the widgets of a question show.
#pragma once

#include "engine/model/records.h"
#include "gui/widgets/widget_types.h"

// The left column of any statement or question.
std::u16string GetControlPrompt(const CONTROL_INFO& control);

// A text, number or time; for a one-of the index of its option. A one-of whose value matches no
// option is repaired in the cache on the way.
WidgetValue MakeQuestionValue(const CONTROL_INFO& control);

// The options of a one-of, the limits of a number, or the lengths of a string or password.
ValueData BuildValueData(const CONTROL_INFO& control);

TextStyle GetQuestionTextStyle(const CONTROL_INFO& control);

// Hidden or disabled by its conditions. ComputeControlState also disables a read-only question.
WidgetState GetConditionState(const CONTROL_INFO& control);
WidgetState ComputeControlState(const CONTROL_INFO& control);

// Whether a control is shown, and whether the checks of the forms allow a save.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/records.h"

enum class ConditionResult : uint8_t {
  None = 0,  // shown and editable
  Suppressed = 1,
  GrayedOut = 3,
  Inconsistent = 4,
  NoSubmit = 5,
};

// From the values being edited. A condition that cannot be evaluated counts as false.
ConditionResult EvaluateControlCondition(const CONTROL_INFO& control);

// The same for one ONE_OF_OPTION, which lies inside `suppressIf` in the control's question.
ConditionResult EvaluateOptionCondition(const CONTROL_INFO& control, const Opcode& suppressIf,
                                        const Opcode& option);

// True when a check fails, of this page or of any. The first that does is shown to the user.
bool CheckInconsistentIf(size_t pageId);
bool CheckNoSubmitIf();

// The bytes to write at the question's offset; empty when the expression gives no value.
std::vector<uint8_t> EvaluateDefaultExpression(const CONTROL_INFO& control);

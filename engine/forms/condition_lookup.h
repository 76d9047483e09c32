// Which variable and value a control's condition tests. The setup data uses conditions on certain
// variables to mark a control as special: as a command, or as the pattern of a list of entries.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/records.h"

inline constexpr uint16_t kNoConditionValue = 0xFFFE;
inline constexpr uint16_t kDynamicQuestionValue = 0xFFFF;

// The GetSuppressIfValue of an ACTION that is fired periodically.
inline constexpr uint16_t kPeriodicActionValue = 11;

// The conditions that enclose `statement`, from `outermost` inward.
std::vector<Opcode> GetEnclosingConditions(const Opcode& outermost, const Opcode& statement);

// The EQ_ID_VAL or EQ_ID_VAL_LIST that comes first in a condition's expression, or none.
Opcode FindComparison(const Opcode& condition);

// The variable of the question that the outermost condition compares with a constant; else 0.
uint32_t GetConditionVariableIndex(const CONTROL_INFO& control);

struct CONDITION_TABLE_MATCH {
  Opcode comparison;  // EQ_ID_VAL or EQ_ID_VAL_LIST
  uint32_t variableIndex = 0;
  const SPECIAL_RECORD* record = nullptr;  // null when there is no match
};

// The outermost condition around the control that tests a variable with a special record.
CONDITION_TABLE_MATCH FindConditionTableEntry(const CONTROL_INFO& control);
Opcode GetConditionOpcode(const CONTROL_INFO& control);

// The constant of that condition, or kNoConditionValue for an ordinary control.
uint16_t GetConditionValue(const CONTROL_INFO& control, const SPECIAL_RECORD** record = nullptr);

// The constant of the first EQ_ID_VAL in the innermost SUPPRESS_IF around the control; 0xFFFF when
// there is none, or when the outermost condition is of another kind.
uint16_t GetSuppressIfValue(const CONTROL_INFO& control);

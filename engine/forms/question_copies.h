// Changes to a copy of a control, for questions that are multiplied or filled in at run time.
// Each gives the control a private copy of its conditions and its question, and leaves all other
// controls alone. False, with the control unchanged, when it has nothing to change or memory ran
// out.
#pragma once

#include <span>

#include "engine/forms/question_fields.h"

// Replaces the question's options. They take the value type of its first option.
bool CloneQuestionForOptions(CONTROL_INFO& control, std::span<const QUESTION_OPTION> options);

// Replaces the value that GetConditionValue gives.
bool SetConditionValue(CONTROL_INFO& control, uint16_t value);

// These keep the control's own fields and its opcode in step.
bool SetQuestionPrompt(CONTROL_INFO& control, EFI_STRING_ID promptId);
bool SetQuestionHelp(CONTROL_INFO& control, EFI_STRING_ID helpId);
bool SetQuestionOffset(CONTROL_INFO& control, uint16_t offset);

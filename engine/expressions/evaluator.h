// Runs IFR expressions. Questions give the values being edited.
#pragma once

#include "engine/expressions/operand_stack.h"
#include "engine/model/records.h"

// The expression that `holder` begins with: a condition, a check, a VALUE or a RULE. It is run on
// behalf of `control`, which gives it its page, its strings and THIS. New strings stay in the
// control's package list.
EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, const Opcode& holder,
                              EXPRESSION_VALUE& result);

// The smaller evaluator of the READ, WRITE and VALUE expressions on standard FORM_MAP pages, which
// knows MAP, GET and SET. Runs one opcode and its scope; the result is Undefined on failure.
EXPRESSION_VALUE EvaluateCondition(const Opcode& first, const CONTROL_INFO& control);

// At most eight bytes of a question of this page or its form set. An unknown id is no failure:
// it leaves `value` as it is, and nothing is written.
EFI_STATUS GetQuestionValue(EFI_QUESTION_ID questionId, size_t pageId, EXPRESSION_VALUE& value);
EFI_STATUS SetQuestionValue(EFI_QUESTION_ID questionId, size_t pageId,
                            const EXPRESSION_VALUE& value);

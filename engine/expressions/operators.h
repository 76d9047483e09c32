// The operands and operators that need nothing but the stack. Each function applies the opcode
// when it is of its own group, and says whether it was.
#pragma once

#include "engine/expressions/operand_stack.h"
#include "engine/forms/opcode.h"

bool ApplyConstant(const Opcode& opcode, OperandStack& stack);
bool ApplyArithmetic(IfrOp code, OperandStack& stack);  // on two numbers, of all 64 bits
bool ApplyComparison(IfrOp code, OperandStack& stack);
bool ApplyLogic(IfrOp code, OperandStack& stack);
bool ApplyStringOperator(const Opcode& opcode, OperandStack& stack);

// Negative, zero or positive. Numbers compare as signed, and strings by their code units.
int CompareExpressionValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right,
                            OperandStack& stack);

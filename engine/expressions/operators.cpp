#include "engine/expressions/operators.h"

#include <algorithm>

#include "platform/runtime/byte_reader.h"

namespace {

constexpr uint16_t kIfrVersion = 0x231;
constexpr uint64_t kShiftMask = 63;

// Arithmetic takes numbers, booleans, times and dates.
constexpr IfrType kLastArithmeticType = IfrType::Date;

EXPRESSION_VALUE ReadConstant(const Opcode& opcode, IfrType type) {
  return {type, ReadNumber(opcode.Tail<EFI_IFR_OP_HEADER>().first(GetTypeWidth(type)))};
}

std::optional<EXPRESSION_VALUE> GetConstant(const Opcode& opcode) {
  switch (opcode.Code()) {
    case IfrOp::Uint8: return ReadConstant(opcode, IfrType::Uint8);
    case IfrOp::Uint16: return ReadConstant(opcode, IfrType::Uint16);
    case IfrOp::Uint32: return ReadConstant(opcode, IfrType::Uint32);
    case IfrOp::Uint64: return ReadConstant(opcode, IfrType::Uint64);
    case IfrOp::StringRef1: return ReadConstant(opcode, IfrType::String);
    case IfrOp::True: return EXPRESSION_VALUE{IfrType::Boolean, 1};
    case IfrOp::False: return EXPRESSION_VALUE{IfrType::Boolean, 0};
    case IfrOp::Zero: return EXPRESSION_VALUE{IfrType::Uint8, 0};
    case IfrOp::One: return EXPRESSION_VALUE{IfrType::Uint8, 1};
    case IfrOp::Ones: return EXPRESSION_VALUE{IfrType::Uint64, UINT64_MAX};
    case IfrOp::Version: return EXPRESSION_VALUE{IfrType::Uint16, kIfrVersion};
    case IfrOp::Undefined: return EXPRESSION_VALUE{IfrType::Other, 0};
    default: return std::nullopt;
  }
}

// Nothing for a division by zero.
std::optional<uint64_t> Calculate(IfrOp code, uint64_t left, uint64_t right) {
  switch (code) {
    case IfrOp::BitwiseAnd: return left & right;
    case IfrOp::BitwiseOr: return left | right;
    case IfrOp::ShiftLeft: return left << (right & kShiftMask);
    case IfrOp::ShiftRight: return left >> (right & kShiftMask);
    case IfrOp::Add: return left + right;
    case IfrOp::Subtract: return left - right;
    case IfrOp::Multiply: return left * right;
    default:
      if (right == 0) return std::nullopt;
      return code == IfrOp::Divide ? left / right : left % right;
  }
}

bool Holds(IfrOp comparison, int order) {
  switch (comparison) {
    case IfrOp::Equal: return order == 0;
    case IfrOp::NotEqual: return order != 0;
    case IfrOp::GreaterThan: return order > 0;
    case IfrOp::GreaterEqual: return order >= 0;
    case IfrOp::LessThan: return order < 0;
    default: return order <= 0;
  }
}

void Connect(IfrOp code, OperandStack& stack) {
  const bool right = stack.PopBoolean();
  const bool left = stack.PopBoolean();
  stack.PushBoolean(code == IfrOp::And ? left && right : left || right);
}

void Choose(OperandStack& stack) {
  const EXPRESSION_VALUE ifTrue = stack.Pop();
  const EXPRESSION_VALUE ifFalse = stack.Pop();
  stack.Push(stack.PopBoolean() ? ifTrue : ifFalse);
}

void Duplicate(OperandStack& stack) {
  const EXPRESSION_VALUE value = stack.Pop();
  stack.Push(value);
  stack.Push(value);
}

}  // namespace

bool ApplyConstant(const Opcode& opcode, OperandStack& stack) {
  const std::optional<EXPRESSION_VALUE> constant = GetConstant(opcode);
  if (constant) stack.Push(*constant);
  return constant.has_value();
}

bool ApplyArithmetic(IfrOp code, OperandStack& stack) {
  if (code < IfrOp::BitwiseAnd || code > IfrOp::Modulo || code == IfrOp::BitwiseNot) return false;
  const uint64_t right = stack.PopNumber(kLastArithmeticType);
  const uint64_t left = stack.PopNumber(kLastArithmeticType);
  const std::optional<uint64_t> result = Calculate(code, left, right);
  if (!result) stack.Fail(EFI_INVALID_PARAMETER);
  stack.PushNumber(result.value_or(0));
  return true;
}

bool ApplyComparison(IfrOp code, OperandStack& stack) {
  if (code < IfrOp::Equal || code > IfrOp::LessEqual) return false;
  const EXPRESSION_VALUE right = stack.Pop();
  const EXPRESSION_VALUE left = stack.Pop();
  if (right.type > IfrType::Boolean && right.type != IfrType::String) {
    stack.Fail(EFI_INVALID_PARAMETER);
  }
  stack.PushBoolean(Holds(code, CompareExpressionValues(left, right, stack)));
  return true;
}

bool ApplyLogic(IfrOp code, OperandStack& stack) {
  switch (code) {
    case IfrOp::And:
    case IfrOp::Or: Connect(code, stack); break;
    case IfrOp::Not: stack.PushBoolean(!stack.PopBoolean()); break;
    case IfrOp::BitwiseNot: stack.PushNumber(~stack.PopNumber(kLastArithmeticType)); break;
    case IfrOp::Conditional: Choose(stack); break;
    case IfrOp::Dup: Duplicate(stack); break;
    default: return false;
  }
  return true;
}

int CompareExpressionValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right,
                            OperandStack& stack) {
  if (std::max(left.type, right.type) < IfrType::String) {
    if (left.number == right.number) return 0;
    return static_cast<int64_t>(left.number) < static_cast<int64_t>(right.number) ? -1 : 1;
  }
  if (left.type == IfrType::String && right.type == IfrType::String && left.number != 0 &&
      right.number != 0) {
    if (left.number == right.number) return 0;
    const std::optional<std::u16string> leftText = stack.FindText(left);
    const std::optional<std::u16string> rightText = stack.FindText(right);
    if (leftText && rightText) return leftText->compare(*rightText);
  }
  stack.Fail(EFI_INVALID_PARAMETER);
  return 0;
}

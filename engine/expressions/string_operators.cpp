#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_services.h"
#include "engine/base/text.h"
#include "engine/expressions/operators.h"

namespace {

constexpr auto kNotFound = std::u16string::npos;
constexpr uint8_t kFindIgnoringCase = 1;
constexpr uint8_t kSpanFirstNonMatching = 1;

uint64_t PopPosition(OperandStack& stack) {
  return stack.PopNumber(IfrType::Uint64, EFI_UNSUPPORTED);
}

// Null once the stack has failed.
EFI_UNICODE_COLLATION_PROTOCOL* RequireCollation(OperandStack& stack) {
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) stack.Fail(EFI_NOT_FOUND);
  return stack.Ok() ? collation : nullptr;
}

void ChangeCase(IfrOp code, OperandStack& stack) {
  std::u16string text = stack.PopText();
  if (auto* collation = RequireCollation(stack)) {
    (code == IfrOp::ToLower ? collation->StrLwr : collation->StrUpr)(collation, text.data());
  }
  stack.PushText(text);
}

void Match(OperandStack& stack) {
  const std::u16string text = stack.PopText();
  const std::u16string pattern = stack.PopText();
  auto* collation = RequireCollation(stack);
  stack.PushBoolean(collation && collation->MetaiMatch(collation, text.c_str(), pattern.c_str()));
}

void ToUint(OperandStack& stack) {
  constexpr std::u16string_view kHexPrefix = u"0X";
  const EXPRESSION_VALUE value = stack.Pop();
  if (value.type > IfrType::String) return stack.Fail(EFI_UNSUPPORTED);
  if (value.type != IfrType::String) return stack.PushNumber(value.number);
  const std::u16string text = ToUpperCase(stack.GetText(value));
  const size_t prefix = text.find(kHexPrefix);
  if (prefix == kNotFound) return stack.PushNumber(0);
  stack.PushNumber(ParseNumber(text.substr(prefix + kHexPrefix.size()), Radix::Hexadecimal));
}

void ToString(uint8_t format, OperandStack& stack) {
  constexpr const char16_t* kFormats[] = {u"%ld", u"%ld", u"%lx", u"%lX"};
  const EXPRESSION_VALUE value = stack.Pop();
  if (value.type == IfrType::String) return stack.Push(value);
  if (value.type == IfrType::Boolean) return stack.PushText(value.IsTrue() ? u"True" : u"False");
  if (value.type > IfrType::Uint64 || format >= std::size(kFormats)) {
    return stack.Fail(EFI_UNSUPPORTED);
  }
  stack.PushText(FormatText(kFormats[format], value.number));
}

void ToBoolean(OperandStack& stack) {
  const EXPRESSION_VALUE value = stack.Pop();
  if (value.type < IfrType::String) return stack.PushBoolean(value.number != 0);
  if (value.type > IfrType::String) return stack.Push(value);
  const std::u16string text = stack.GetText(value);
  if (text != u"true" && text != u"false") return stack.Push({IfrType::Other});
  stack.PushBoolean(text == u"true");
}

void Mid(OperandStack& stack) {
  const uint64_t length = PopPosition(stack);
  const uint64_t start = PopPosition(stack);
  const std::u16string text = stack.PopText();
  stack.PushText(text.substr(std::min(start, text.size()), length));
}

void Find(uint8_t format, OperandStack& stack) {
  if (format > kFindIgnoringCase) return stack.Fail(EFI_UNSUPPORTED);
  const uint64_t start = PopPosition(stack);
  std::u16string wanted = stack.PopText();
  std::u16string text = stack.PopText();
  if (format == kFindIgnoringCase) {
    wanted = ToUpperCase(wanted);
    text = ToUpperCase(text);
  }
  stack.PushNumber(start < text.size() ? text.find(wanted, start) : kNotFound);
}

void Token(OperandStack& stack) {
  uint64_t index = PopPosition(stack);
  const std::u16string delimiter = stack.PopText();
  const std::u16string text = stack.PopText();
  const auto findDelimiter = [&](size_t from) {
    return delimiter.empty() ? kNotFound : text.find(delimiter, from);
  };
  size_t start = 0;
  for (; index > 0; --index) {
    const size_t found = findDelimiter(start);
    if (found == kNotFound) return stack.PushText({});
    start = found + delimiter.size();
  }
  stack.PushText(text.substr(start, findDelimiter(start) - start));
}

bool IsInRanges(char16_t character, std::u16string_view ranges) {
  for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
    if (character >= ranges[i] && character <= ranges[i + 1]) return true;
  }
  return false;
}

void Span(uint8_t flags, OperandStack& stack) {
  uint64_t position = PopPosition(stack);
  const std::u16string ranges = stack.PopText();
  const std::u16string text = stack.PopText();
  if (position >= text.size()) return stack.Fail(EFI_UNSUPPORTED);
  const bool wantsInside = flags != kSpanFirstNonMatching;
  while (position < text.size() && IsInRanges(text[position], ranges) != wantsInside) ++position;
  stack.PushNumber(position);
}

void Catenate(OperandStack& stack) {
  const std::u16string second = stack.PopText();
  stack.PushText(stack.PopText() + second);
}

void StringById(OperandStack& stack) {
  const EXPRESSION_VALUE string{IfrType::String, stack.PopId()};
  if (stack.FindText(string)) return stack.Push(string);
  stack.PushText({});
}

}  // namespace

bool ApplyStringOperator(const Opcode& opcode, OperandStack& stack) {
  const uint8_t operand = opcode.As<EFI_IFR_BYTE_OPERAND>().Operand;
  switch (opcode.Code()) {
    case IfrOp::ToLower:
    case IfrOp::ToUpper: ChangeCase(opcode.Code(), stack); break;
    case IfrOp::Match: Match(stack); break;
    case IfrOp::ToUint: ToUint(stack); break;
    case IfrOp::ToString: ToString(operand, stack); break;
    case IfrOp::ToBoolean: ToBoolean(stack); break;
    case IfrOp::Mid: Mid(stack); break;
    case IfrOp::Find: Find(operand, stack); break;
    case IfrOp::Token: Token(stack); break;
    case IfrOp::Span: Span(operand, stack); break;
    case IfrOp::Catenate: Catenate(stack); break;
    case IfrOp::StringRef2: StringById(stack); break;
    case IfrOp::Length: stack.PushNumber(stack.PopText(EFI_INVALID_PARAMETER).size()); break;
    default: return false;
  }
  return true;
}

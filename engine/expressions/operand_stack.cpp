#include "engine/expressions/operand_stack.h"

#include "engine/base/hii_strings.h"

namespace {

// A few opcodes can double a string again and again.
constexpr size_t kMaxTextLength = 0x4000;

}  // namespace

void OperandStack::PushText(const std::u16string& text) {
  if (!Ok()) return;
  const EFI_STRING_ID id =
      text.size() <= kMaxTextLength ? NewHiiStringAllLanguages(hiiHandle_, text) : kInvalidStringId;
  if (id == kInvalidStringId) Fail(EFI_OUT_OF_RESOURCES);
  Push({IfrType::String, id});
}

EXPRESSION_VALUE OperandStack::Pop() {
  if (values_.empty()) Fail(EFI_ACCESS_DENIED);
  if (!Ok()) return {};
  const EXPRESSION_VALUE value = values_.back();
  values_.pop_back();
  return value;
}

uint64_t OperandStack::PopNumber(IfrType lastType, EFI_STATUS ifWrongType) {
  const EXPRESSION_VALUE value = Pop();
  if (value.type > lastType) Fail(ifWrongType);
  return Ok() ? value.number : 0;
}

bool OperandStack::PopBoolean() {
  const EXPRESSION_VALUE value = Pop();
  if (value.type != IfrType::Boolean) Fail(EFI_INVALID_PARAMETER);
  return value.IsTrue();
}

uint16_t OperandStack::PopId() {
  const uint64_t id = PopNumber(IfrType::Uint64, EFI_NOT_FOUND);
  if (id > UINT16_MAX) Fail(EFI_NOT_FOUND);
  return static_cast<uint16_t>(id);
}

std::u16string OperandStack::PopText(EFI_STATUS ifWrongType) {
  const EXPRESSION_VALUE value = Pop();
  if (value.type != IfrType::String) Fail(ifWrongType);
  return Ok() ? GetText(value) : std::u16string();
}

std::optional<std::u16string> OperandStack::FindText(const EXPRESSION_VALUE& string) const {
  return FindHiiString(hiiHandle_, static_cast<EFI_STRING_ID>(string.number));
}

std::u16string OperandStack::GetText(const EXPRESSION_VALUE& string) {
  const std::optional<std::u16string> text = FindText(string);
  if (!text) Fail(EFI_NOT_FOUND);
  return text.value_or(std::u16string());
}

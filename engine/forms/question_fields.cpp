#include "engine/forms/question_fields.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/expressions/conditions.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr EFI_GUID kCheckboxMarkGuid = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;

enum class NumericLimit : size_t { Minimum, Maximum, Step };

bool HasPrompt(const Opcode& opcode) {
  return IsQuestionOp(opcode.Code()) || opcode.Is(IfrOp::ResetButton);
}

uint64_t GetNumericLimit(const Opcode& numeric, NumericLimit limit) {
  const size_t width = GetQuestionWidth(numeric);
  ByteReader in(numeric.Tail<EFI_IFR_FLAGGED_QUESTION>());
  in.Skip(static_cast<size_t>(limit) * width);
  return ReadNumber(in.Bytes(width));
}

// An option whose value is a buffer is not a choice, but an ordered list's default.
bool IsChoice(const Opcode& opcode) {
  return opcode.Is(IfrOp::OneOfOption) &&
         opcode.As<EFI_IFR_ONE_OF_OPTION>().Type != IfrType::Buffer;
}

size_t GetOptionWidth(const Opcode& option) {
  const IfrType type = option.As<EFI_IFR_ONE_OF_OPTION>().Type;
  return type <= IfrType::Uint64 ? GetTypeWidth(type) : 1;
}

bool IsOptionVisible(const CONTROL_INFO& control, const Opcode& option) {
  Opcode outermost;
  for (Opcode scope = option.Parent(); scope != control.question; scope = scope.Parent()) {
    if (scope.Is(IfrOp::SuppressIf)) outermost = scope;
  }
  return !outermost ||
         EvaluateOptionCondition(control, outermost, option) != ConditionResult::Suppressed;
}

std::vector<QUESTION_OPTION> CollectOneOfOptions(const CONTROL_INFO& control) {
  std::vector<QUESTION_OPTION> options;
  for (const Opcode& opcode : control.question.Descendants()) {
    if (!IsChoice(opcode) || !IsOptionVisible(control, opcode)) continue;
    const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
    const ByteView value = opcode.Tail<EFI_IFR_ONE_OF_OPTION>();
    options.push_back({option.Option,
                       ReadNumber(value.first(std::min(value.size(), GetOptionWidth(opcode)))),
                       option.Flags});
  }
  return options;
}

}  // namespace

EFI_STRING_ID GetQuestionPrompt(const Opcode& question) {
  return HasPrompt(question) ? question.As<EFI_IFR_STATEMENT>().Prompt : 0;
}

EFI_STRING_ID GetQuestionHelp(const Opcode& question) {
  return HasPrompt(question) || question.Is(IfrOp::Text) ? question.As<EFI_IFR_STATEMENT>().Help
                                                         : 0;
}

EFI_STRING_ID GetOpcodeTitle(const Opcode& opcode) {
  switch (opcode.Code()) {
    case IfrOp::FormSet: return opcode.As<EFI_IFR_FORM_SET>().FormSetTitle;
    case IfrOp::Form: return opcode.As<EFI_IFR_FORM>().FormTitle;
    case IfrOp::Subtitle: return opcode.As<EFI_IFR_STATEMENT>().Prompt;
    default: return 0;
  }
}

EFI_STRING_ID GetTextPrompt(const Opcode& text) {
  return text.Is(IfrOp::Text) ? text.As<EFI_IFR_STATEMENT>().Prompt : 0;
}

EFI_STRING_ID GetTextValue(const Opcode& text) {
  return text.Is(IfrOp::Text) ? text.As<EFI_IFR_TEXT>().TextTwo : 0;
}

uint64_t GetQuestionMinimum(const Opcode& question) {
  switch (question.Code()) {
    case IfrOp::Numeric: return GetNumericLimit(question, NumericLimit::Minimum);
    case IfrOp::Password: return question.As<EFI_IFR_PASSWORD>().MinSize;
    case IfrOp::String: return question.As<EFI_IFR_STRING>().MinSize;
    default: return 0;
  }
}

uint64_t GetQuestionMaximum(const Opcode& question) {
  switch (question.Code()) {
    case IfrOp::Numeric: return GetNumericLimit(question, NumericLimit::Maximum);
    case IfrOp::Password: return question.As<EFI_IFR_PASSWORD>().MaxSize;
    case IfrOp::String: return question.As<EFI_IFR_STRING>().MaxSize;
    default: return 0;
  }
}

uint64_t GetQuestionStep(const Opcode& question) {
  return question.Is(IfrOp::Numeric) ? GetNumericLimit(question, NumericLimit::Step) : 0;
}

size_t GetQuestionWidth(const Opcode& question) {
  switch (question.Code()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
      return size_t{1} << (GetQuestionKindFlags(question) & EFI_IFR_NUMERIC_SIZE);
    case IfrOp::Checkbox: return sizeof(BOOLEAN);
    case IfrOp::Password:
    case IfrOp::String: return GetQuestionMaximum(question) * sizeof(char16_t);
    case IfrOp::Date: return sizeof(EFI_HII_DATE);
    case IfrOp::Time: return sizeof(EFI_HII_TIME);
    default: return 0;
  }
}

size_t GetStorageWidth(const Opcode& question) {
  if (!question.Is(IfrOp::OrderedList)) return GetQuestionWidth(question);
  for (const Opcode& opcode : question.Descendants()) {
    if (IsChoice(opcode)) return GetMaxContainers(question) * GetOptionWidth(opcode);
  }
  return GetMaxContainers(question);
}

size_t GetMaxContainers(const Opcode& orderedList) {
  return orderedList.Is(IfrOp::OrderedList) ? orderedList.As<EFI_IFR_ORDERED_LIST>().MaxContainers
                                            : 0;
}

size_t GetControlValueSize(const CONTROL_INFO& control) {
  switch (control.type) {
    case ControlType::Text: return sizeof(EFI_STRING_ID);
    case ControlType::Date: return sizeof(EFI_HII_DATE);
    case ControlType::Time: return sizeof(EFI_HII_TIME);
    case ControlType::OneOf:
    case ControlType::Checkbox:
    case ControlType::Numeric:
    case ControlType::Password:
    case ControlType::String: return GetQuestionWidth(control.question);
    case ControlType::OrderedList: return GetMaxContainers(control.question);
    default: return 0;
  }
}

uint8_t GetQuestionKindFlags(const Opcode& question) {
  switch (question.Code()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
    case IfrOp::Checkbox:
    case IfrOp::Date:
    case IfrOp::Time: return question.As<EFI_IFR_FLAGGED_QUESTION>().Flags;
    case IfrOp::String: return question.As<EFI_IFR_STRING>().Flags;
    case IfrOp::OrderedList: return question.As<EFI_IFR_ORDERED_LIST>().Flags;
    default: return 0;
  }
}

NumericDisplay GetNumericDisplay(const Opcode& question) {
  if (!question.Is(IfrOp::Numeric)) return NumericDisplay::Hexadecimal;
  const uint8_t display = GetQuestionKindFlags(question) & EFI_IFR_DISPLAY;
  return display == EFI_IFR_DISPLAY ? NumericDisplay::Unsigned
                                    : static_cast<NumericDisplay>(display);
}

DateTimeStorage GetDateTimeStorage(const Opcode& question) {
  if (!question) return DateTimeStorage::Clock;
  if (!question.Is(IfrOp::Date) && !question.Is(IfrOp::Time)) return DateTimeStorage::Variable;
  return static_cast<DateTimeStorage>(GetQuestionKindFlags(question) & EFI_QF_DATE_STORAGE);
}

uint16_t GetResetButtonDefaultId(const Opcode& resetButton) {
  return resetButton.Is(IfrOp::ResetButton) ? resetButton.As<EFI_IFR_RESET_BUTTON>().DefaultId : 0;
}

ControlType GetCheckboxControlType(const Opcode& checkbox) {
  for (const Opcode& opcode : checkbox.Descendants()) {
    const EFI_GUID guid = opcode.As<EFI_IFR_GUID>().Guid;
    if (opcode.Is(IfrOp::Guid) && guid == kCheckboxMarkGuid) return ControlType::MarkedCheckbox;
  }
  return ControlType::Checkbox;
}

QUESTION_OPTIONS GetQuestionOptions(const CONTROL_INFO& control) {
  if (!control.question.Is(IfrOp::Checkbox)) {
    return {control.hiiHandle, CollectOneOfOptions(control)};
  }
  return {gHiiHandle,
          {{static_cast<EFI_STRING_ID>(StringId::Disabled), 0},
           {static_cast<EFI_STRING_ID>(StringId::Enabled), 1}}};
}

size_t GetOptionValueSize(const CONTROL_INFO& control) {
  for (const Opcode& opcode : control.question.Descendants()) {
    if (IsChoice(opcode) && IsOptionVisible(control, opcode)) return GetOptionWidth(opcode);
  }
  return 0;
}

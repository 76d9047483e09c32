#include "pages/questions/question_display.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/question_fields.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_indices.h"

namespace {

using Options = std::vector<QUESTION_OPTION>;

std::optional<size_t> FindOption(const Options& options, uint64_t value) {
  const auto found = std::ranges::find(options, value, &QUESTION_OPTION::value);
  return found != options.end() ? std::optional<size_t>(found - options.begin()) : std::nullopt;
}

// Stores the default if that is an option, else the smallest option, and returns its index.
size_t RepairOneOf(const CONTROL_INFO& control, const Options& options) {
  if (control.DefaultWidth() != 0) {
    const auto index = FindOption(options, GetQuestionNumber(control, true));
    if (index && !IsError(SetQuestionNumber(control, options[*index].value))) return *index;
  }
  const auto smallest = std::ranges::min_element(options, {}, &QUESTION_OPTION::value);
  SetQuestionNumber(control, smallest->value);
  return smallest - options.begin();
}

WidgetValue GetChosenOption(const CONTROL_INFO& control) {
  const ConditionResult condition = EvaluateControlCondition(control);
  if (condition != ConditionResult::None && condition != ConditionResult::GrayedOut) return {};
  const Options options = GetQuestionOptions(control).options;
  const uint32_t variable = control.variableIndex;
  std::optional<size_t> index = FindOption(options, GetQuestionNumber(control));
  if (!index && !options.empty() && variable != kBootOrderVariable &&
      variable != kDriverOrderVariable) {
    index = RepairOneOf(control, options);
  }
  const bool deletes =
      variable == kDeleteBootOptionVariable || variable == kDeleteDriverOptionVariable;
  return deletes ? 0 : index.value_or(0);
}

EFI_TIME ReadDateTime(const CONTROL_INFO& control) {
  EFI_TIME time{};
  GetDateTimeValue(control, time);
  return time;
}

OPTION_LIST BuildOptionList(const CONTROL_INFO& control) {
  const QUESTION_OPTIONS question = GetQuestionOptions(control);
  OPTION_LIST list;
  for (const QUESTION_OPTION& option : question.options) {
    list.entries.push_back(GetHiiStringById(question.hiiHandle, option.textId));
  }
  return list;
}

TextStyle GetNumberStyle(const Opcode& question) {
  const bool isSigned = GetNumericDisplay(question) == NumericDisplay::Signed;
  switch (GetQuestionWidth(question)) {
    case 1: return isSigned ? TextStyle::Signed8 : TextStyle::Unsigned8;
    case 2: return isSigned ? TextStyle::Signed16 : TextStyle::Unsigned16;
    case 4: return isSigned ? TextStyle::Signed32 : TextStyle::Unsigned32;
    default: return isSigned ? TextStyle::Signed64 : TextStyle::Unsigned64;
  }
}

}  // namespace

std::u16string GetControlPrompt(const CONTROL_INFO& control) {
  const Opcode& question = control.question;
  if (!question) return {};
  const EFI_STRING_ID id = control.type == ControlType::Subtitle ? GetOpcodeTitle(question)
                           : control.type == ControlType::Text   ? GetTextPrompt(question)
                                                                 : GetQuestionPrompt(question);
  return GetHiiStringById(control.hiiHandle, id);
}

WidgetValue MakeQuestionValue(const CONTROL_INFO& control) {
  switch (control.type) {
    case ControlType::Text:
      return GetHiiStringById(control.hiiHandle, GetTextValue(control.question));
    case ControlType::Date:
    case ControlType::Time: return ReadDateTime(control);
    case ControlType::OneOf: return GetChosenOption(control);
    case ControlType::Checkbox:
    case ControlType::Numeric: return GetQuestionNumber(control);
    case ControlType::String: return GetQuestionText(control);
    default: return u"";
  }
}

ValueData BuildValueData(const CONTROL_INFO& control) {
  const Opcode& question = control.question;
  switch (control.type) {
    case ControlType::OneOf: return BuildOptionList(control);
    case ControlType::Numeric:
      return NUMBER_RANGE{GetQuestionMinimum(question), GetQuestionMaximum(question),
                          GetQuestionStep(question),
                          static_cast<NumberDisplay>(GetNumericDisplay(question))};
    case ControlType::Password:
    case ControlType::String:
      return LENGTH_RANGE{static_cast<uint16_t>(GetQuestionMinimum(question)),
                          static_cast<uint16_t>(GetQuestionMaximum(question))};
    default: return {};
  }
}

TextStyle GetQuestionTextStyle(const CONTROL_INFO& control) {
  switch (control.type) {
    case ControlType::Date: return TextStyle::Date;
    case ControlType::Time: return TextStyle::Time;
    case ControlType::OneOf: return TextStyle::Option;
    case ControlType::Checkbox: return TextStyle::CheckBox;
    case ControlType::Numeric: return GetNumberStyle(control.question);
    case ControlType::Password: return TextStyle::Password;
    default: return TextStyle::Plain;
  }
}

WidgetState GetConditionState(const CONTROL_INFO& control) {
  switch (EvaluateControlCondition(control)) {
    case ConditionResult::Suppressed: return WidgetState::Hidden;
    case ConditionResult::GrayedOut: return WidgetState::Disabled;
    default: return WidgetState::Normal;
  }
}

WidgetState ComputeControlState(const CONTROL_INFO& control) {
  const WidgetState state = GetConditionState(control);
  return state == WidgetState::Normal && control.readOnly ? WidgetState::Disabled : state;
}

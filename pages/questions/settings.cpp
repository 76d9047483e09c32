#include "pages/questions/settings.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "gui/widgets/value_text.h"
#include "pages/questions/question_display.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace {

// They hold commands, readings and passwords, not settings.
constexpr EFI_FORM_ID kFormsWithoutSettings[] = {0,     10005, 10022, 10023, 10024, 10025,
                                                 10038, 10081, 10082, 10258, 10274};
constexpr ControlType kSettingTypes[] = {ControlType::OneOf, ControlType::Checkbox,
                                         ControlType::Numeric, ControlType::String};

std::u16string DescribeOption(const CONTROL_INFO& control, uint64_t value) {
  const auto [handle, options] = GetQuestionOptions(control);
  if (options.empty()) return {};
  const auto match = std::ranges::find(options, value, &QUESTION_OPTION::value);
  return GetHiiStringById(handle, (match != options.end() ? *match : options.front()).textId);
}

std::u16string DescribeValue(const CONTROL_INFO& control, ByteView bytes) {
  if (control.type == ControlType::String) return ReadUtf16Field(bytes);
  uint64_t number = 0;
  CopyBytes(WritableBytesOf(number), bytes);
  if (control.type != ControlType::Numeric) return DescribeOption(control, number);
  const NumericDisplay display = GetNumericDisplay(control.question);
  if (display == NumericDisplay::Hexadecimal) return FormatText(u"%lx", number);
  return ValueToText(number, GetQuestionTextStyle(control), static_cast<NumberDisplay>(display));
}

}  // namespace

bool IsSetting(const CONTROL_INFO& control) {
  return std::ranges::count(kSettingTypes, control.type) != 0 &&
         std::ranges::count(kFormsWithoutSettings, GetPageRecord(control.pageId)->formId) == 0 &&
         GetConditionValue(control) == kNoConditionValue;
}

bool IsOnBoardForm(const CONTROL_INFO& control, std::span<const EFI_FORM_ID> except) {
  const PAGE_INFO& page = *GetPageRecord(control.pageId);
  return GetPageFormSetId(page).guid == SECURE_BOOT_SETUP_FORMSET_GUID &&
         std::ranges::count(except, page.formId) == 0;
}

bool IsSettingVisible(const CONTROL_INFO& control) {
  const ConditionResult condition = EvaluateControlCondition(control);
  return condition == ConditionResult::None || condition == ConditionResult::GrayedOut;
}

std::u16string DescribeSetting(const CONTROL_INFO& control, ByteView bytes) {
  return StripColorEscapes(DescribeValue(control, bytes));
}

std::u16string MakeTimeStamp() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return FormatText(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour,
                    now.Minute, now.Second);
}

#include "pages/actions/change_list.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "gui/widgets/value_text.h"
#include "pages/model/run_state.h"
#include "pages/questions/question_display.h"
#include "pages/startup/setup_entry.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/variables.h"

namespace {

constexpr char16_t kEventLogVariable[] = u"BiosEventLog";

constexpr EFI_GUID kReviewedFormSets[] = {SECURE_BOOT_SETUP_FORMSET_GUID,
                                          "B04535E3-3004-4946-9EB7-149428983053"_guid};
// They hold commands, readings and passwords, not settings.
constexpr EFI_FORM_ID kUnreviewedForms[] = {0,     10005, 10022, 10023, 10024, 10025,
                                            10038, 10081, 10082, 10258, 10274};
constexpr EFI_FORM_ID kReviewedDynamicForm = 28672;
constexpr ControlType kReviewedTypes[] = {ControlType::OneOf, ControlType::Checkbox,
                                          ControlType::Numeric, ControlType::String};

// In characters, with the terminator.
constexpr size_t kLineSize = 100;
// The variable is not to be trusted, and each line becomes a widget.
constexpr size_t kMostEventLogLines = 1000;

// Strings, each with its terminator.
struct CHANGE_LOG {
  std::u16string text;
};

bool IsReviewed(const PAGE_INFO& page) {
  return (!page.dynamic || page.formId == kReviewedDynamicForm) &&
         std::ranges::count(kReviewedFormSets, GetPageFormSetId(page).guid) != 0 &&
         std::ranges::count(kUnreviewedForms, page.formId) == 0;
}

bool IsReviewed(const CONTROL_INFO& control) {
  if (std::ranges::count(kReviewedTypes, control.type) == 0) return false;
  if (!IsReviewed(*GetPageRecord(control.pageId))) return false;
  const ConditionResult condition = EvaluateControlCondition(control);
  return (condition == ConditionResult::None || condition == ConditionResult::GrayedOut) &&
         GetConditionValue(control) == kNoConditionValue;
}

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

std::optional<std::u16string> DescribeChange(const CONTROL_INFO& control) {
  std::vector<uint8_t> before(GetQuestionWidth(control.question));
  std::vector<uint8_t> now(before.size());
  const auto read = [&control](VARIABLE_CACHE& cache, ByteSpan bytes) {
    return !IsError(ReadCacheValue(cache, control.variableIndex, control.valueOffset, bytes));
  };
  if (!read(gSetupEntryValues, before) || !read(gVariableCache, now) || before == now) return {};
  const std::u16string oldText = StripColorEscapes(DescribeValue(control, before));
  const std::u16string newText = StripColorEscapes(DescribeValue(control, now));
  if (oldText == newText) return {};
  std::u16string prompt = TrimTrailingBlanks(GetControlPrompt(control));
  prompt.erase(0, prompt.find_first_not_of(u' '));
  return FormatTextN(kLineSize, u"%s [%s]->[%s]", prompt, oldText, newText);
}

std::u16string MakeTimeStamp() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return FormatText(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour,
                    now.Minute, now.Second);
}

}  // namespace

std::vector<std::u16string> BuildChangeList() {
  std::vector<std::u16string> lines;
  ForEachLiveControl([&lines](const CONTROL_INFO& control) {
    const auto line = IsReviewed(control) ? DescribeChange(control) : std::nullopt;
    if (line && std::ranges::count(lines, *line) == 0) lines.push_back(*line);
  });
  return lines;
}

void AppendToChangeLog(const std::vector<std::u16string>& lines) {
  if (lines.empty()) return;
  std::u16string& log = RunState<CHANGE_LOG>().text;
  log += MakeTimeStamp() + u'\0';
  for (const std::u16string& line : lines) log += line + u'\0';
}

void WriteChangeLog() {
  const std::u16string log = std::exchange(RunState<CHANGE_LOG>().text, {});
  if (log.empty()) return;
  WriteVariable(kEventLogVariable, ZELT_VARIABLE_GUID, kStoredRuntimeVariable, BytesOfRange(log));
}

std::vector<std::u16string> ReadEventLog() {
  const Buffer log = ReadVariable(kEventLogVariable, ZELT_VARIABLE_GUID);
  std::vector<std::u16string> lines;
  ByteView rest = log.View();
  while (rest.size() >= sizeof(char16_t) && lines.size() < kMostEventLogLines) {
    const std::u16string line = ReadUtf16Field(rest);
    lines.push_back(line.substr(0, kLineSize - 1));
    rest = rest.subspan(std::min(rest.size(), (line.size() + 1) * sizeof(char16_t)));
  }
  return lines;
}

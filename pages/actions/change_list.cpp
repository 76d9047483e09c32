#include "pages/actions/change_list.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/text.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "pages/model/run_state.h"
#include "pages/questions/question_display.h"
#include "pages/questions/settings.h"
#include "pages/startup/setup_entry.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/variables.h"

namespace {

constexpr char16_t kEventLogVariable[] = u"BiosEventLog";

constexpr EFI_GUID kReviewedFormSets[] = {SECURE_BOOT_SETUP_FORMSET_GUID,
                                          "B04535E3-3004-4946-9EB7-149428983053"_guid};
constexpr EFI_FORM_ID kReviewedDynamicForm = 28672;

// In characters, with the terminator.
constexpr size_t kLineSize = 100;
// The variable is not to be trusted, and each line becomes a widget.
constexpr size_t kMostEventLogLines = 1000;

// Strings, each with its terminator.
struct CHANGE_LOG {
  std::u16string text;
};

bool IsReviewed(const CONTROL_INFO& control) {
  if (!IsSetting(control)) return false;
  const PAGE_INFO& page = *GetPageRecord(control.pageId);
  return (!page.dynamic || page.formId == kReviewedDynamicForm) &&
         std::ranges::count(kReviewedFormSets, GetPageFormSetId(page).guid) != 0 &&
         IsSettingVisible(control);
}

std::optional<std::u16string> DescribeChange(const CONTROL_INFO& control) {
  std::vector<uint8_t> before(GetQuestionWidth(control.question));
  std::vector<uint8_t> now(before.size());
  const auto read = [&control](VARIABLE_CACHE& cache, ByteSpan bytes) {
    return !IsError(ReadCacheValue(cache, control.variableIndex, control.valueOffset, bytes));
  };
  if (!read(gSetupEntryValues, before) || !read(gVariableCache, now) || before == now) return {};
  const std::u16string oldText = DescribeSetting(control, before);
  const std::u16string newText = DescribeSetting(control, now);
  if (oldText == newText) return {};
  std::u16string prompt = TrimTrailingBlanks(GetControlPrompt(control));
  prompt.erase(0, prompt.find_first_not_of(u' '));
  return FormatTextN(kLineSize, u"%s [%s]->[%s]", prompt, oldText, newText);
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

#include "pages/search/search.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/base/languages.h"
#include "engine/base/text.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "pages/questions/settings.h"

namespace {

constexpr size_t kMostResults = 512;

constexpr EFI_FORM_ID kUnsearchedForms[] = {10027, 10028, 10041, 10053, 10054, 10055, 10056,
                                            10069, 10070, 10072, 10073, 10075, 10260};

}  // namespace

std::vector<CONTROL_INFO*> RunSearch(std::u16string_view query) {
  const std::u16string wanted = ToUpperCase(std::u16string(query));
  std::vector<CONTROL_INFO*> results;
  ForEachLiveControl([&](CONTROL_INFO& control) {
    if (results.size() == kMostResults || !IsSetting(control) ||
        !IsOnBoardForm(control, kUnsearchedForms))
      return;
    const std::u16string prompt =
        GetHiiStringById(control.hiiHandle, GetQuestionPrompt(control.question), kDefaultLanguage);
    if (ToUpperCase(prompt).find(wanted) != std::u16string::npos) results.push_back(&control);
  });
  return results;
}

#include "pages/profiles/settings_text.h"

#include "engine/base/format_text.h"
#include "engine/base/text.h"
#include "engine/model/setup_data.h"
#include "engine/values/question_value.h"
#include "pages/questions/question_display.h"
#include "pages/questions/settings.h"

std::u16string WriteSettingsLog() {
  constexpr EFI_FORM_ID kUnlistedForms[] = {10026, 10027, 10499};
  constexpr size_t kLineSize = 100;
  constexpr char16_t kByteOrderMark = 0xFEFF;

  std::u16string lines;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (!IsSetting(control) || !IsOnBoardForm(control, kUnlistedForms) ||
        GetPageRecord(control.pageId)->dynamic || !IsSettingVisible(control))
      return;
    lines += FormatTextN(kLineSize, u"%s [%s]", StripColorEscapes(GetControlPrompt(control)),
                         DescribeSetting(control, GetQuestionBytes(control))) +
             u"\r\n";
  });
  return lines.empty() ? lines : kByteOrderMark + MakeTimeStamp() + u"\r\n" + lines;
}

// The two kinds of message box that the firmware update uses.
#pragma once

#include "engine/base/hii_strings.h"
#include "pages/popups/message_box_page.h"
#include "platform/protocols/post_services.h"

inline bool AskYesOrNo(StringId title, std::u16string_view text) {
  return ShowMessageText(title, text, MessageBoxType::kYesNo) == kAnswerOk;
}

inline bool AskYesOrNo(StringId title, StringId text) { return AskYesOrNo(title, GetString(text)); }

inline void ShowNotice(StringId title, std::u16string_view text) {
  ShowMessageText(title, text, MessageBoxType::kOk);
}

inline void ShowNotice(StringId title, StringId text) { ShowNotice(title, GetString(text)); }

// The one page on which setup asks its questions: a title, a text and two buttons.
#pragma once

#include "engine/commit/message_boxes.h"
#include "pages/model/page_display.h"

// What the buttons do. Each shows whichever page is to follow. Escape does neither; see LeavePopup.
struct MESSAGE_BOX_ACTION {
  void (*onOk)() = ReturnToFormPage;
  void (*onCancel)() = ReturnToFormPage;
};

extern NodeRef gMessageBoxPage;

// Nothing when it exists. All that follows builds it if need be.
void BuildMessageBoxPage();

// Fills the page, shows it and returns at once; a button's press carries the action out.
void OpenMessageBox(const MESSAGE_BOX_RECORD& record, MESSAGE_BOX_ACTION action = {});
void OpenMessageBox(StringId title, StringId text, MESSAGE_BOX_ACTION action = {});

// These wait for the answer, and then show the form page. `type` is a MessageBoxType.
inline constexpr uint8_t kAnswerOk = 0;      // also "Yes"
inline constexpr uint8_t kAnswerCancel = 1;  // also "No" and Escape
uint8_t ShowMessageBox(const MESSAGE_BOX_RECORD& record, uint8_t type);
uint8_t ShowMessageById(StringId title, StringId text, uint8_t type);
uint8_t ShowMessageText(StringId title, std::u16string_view text, uint8_t type);

// Stands in for the post manager's message box.
EFI_STATUS ShowGuiMessageBox(const char16_t* title, const char16_t* text, uint8_t type,
                             uint8_t* result);

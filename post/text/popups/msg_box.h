// A message with a row of buttons, a progress bar, or neither.
#pragma once

#include <string>
#include <vector>

#include "engine/commit/message_boxes.h"
#include "platform/protocols/post_services.h"
#include "post/text/popups/memo.h"
#include "post/text/popups/popup.h"

struct MSG_BOX_CONTENT {
  std::u16string title;
  std::u16string text;
  uint8_t type = MessageBoxType::kOk;
  std::u16string footer = {};  // Shown where there are no buttons.
  uint8_t colorKind = 0;
  std::vector<std::u16string> customLabels = {};
};

// Calls back with the index of the chosen button. Esc chooses 1, whatever the buttons are.
class MsgBox : public Popup {
 public:
  MsgBox() : Popup(gControlMethods<MsgBox>) {}

  // Lays the box out and keeps the screen beneath it. EFI_INVALID_PARAMETER for a custom button
  // row without one to four labels.
  EFI_STATUS Open(MSG_BOX_CONTENT content);
  // Runs the box until a button is chosen.
  uint8_t Ask();

  void SetText(std::u16string text) { memo_.SetText(std::move(text)); }
  void SetProgress(size_t percent);

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  size_t ChooseWidth(std::u16string_view text) const;
  size_t GetButtonRowWidth() const;
  void DrawButtons(size_t row) const;
  void DrawProgress(size_t row) const;
  void Choose();

  Memo memo_;
  uint8_t buttons_ = MessageBoxType::kNoButtons;
  std::vector<std::u16string> labels_;
  std::u16string footer_;
  size_t selected_ = 0;
  size_t percent_ = 0;
};

// Returns the index of the chosen button, or 0xFF when the box cannot be shown.
uint8_t ShowMsgBox(const MESSAGE_BOX_RECORD& record, uint8_t type);

#pragma once

#include <optional>
#include <vector>

#include "engine/forms/question_fields.h"
#include "post/text/controls/question_control.h"
#include "post/text/popups/popup_sel.h"

// A ONE_OF or CHECKBOX question. Enter opens the list of options; '+' and '-' step and store.
class PopupSelControl : public QuestionControl {
 public:
  PopupSelControl() : PopupSelControl(gControlMethods<PopupSelControl>) {}

  EFI_STATUS OnInitialize(const CONTROL_INFO& info);
  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);
  size_t OnMeasure(const FRAME_LAYOUT& frame);

 protected:
  explicit PopupSelControl(const ControlMethods& methods);

  // Which options there are depends on other questions' values.
  void ReadOptions();
  // Empty past the last option.
  std::u16string OptionText(size_t index) const;
  void OpenPopup();
  // Passes an event to the open popup, and closes that when it has answered.
  EFI_STATUS DrivePopup(ACTION_DATA& event);

  std::vector<QUESTION_OPTION> options_;
  size_t current_ = 0;
  std::optional<PopupSel> popup_;
  bool popupChosen_ = false;  // How the last popup closed: by Enter, or by Esc.

 private:
  std::optional<size_t> FindOption(uint64_t value) const;
  // Shows the stored option, and repairs a stored value that is no option.
  void SelectStoredOption();
  void Step(bool up);
  void StoreOption(size_t index);
  void StepOrderSlot(bool up);
  ByteView StoredForm(const uint64_t& value) const;

  EFI_HII_HANDLE optionStrings_ = nullptr;
  bool popupDone_ = false;
};

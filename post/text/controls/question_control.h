// What the controls of a page's question list share.
#pragma once

#include <string>
#include <string_view>

#include "post/text/objects/control.h"

class QuestionControl : public Control {
 public:
  // Reads the value again when the refresh period has passed and nothing is being edited.
  EFI_STATUS RefreshOnTimer();

  // Only a control without any condition in force takes the focus.
  EFI_STATUS OnFocus(bool focused);
  // The rows of the prompt in the prompt column.
  size_t OnMeasure(const FRAME_LAYOUT& frame);

 protected:
  explicit QuestionControl(const ControlMethods& methods);
  ~QuestionControl() = default;

  static size_t CountRows(std::u16string_view text, size_t width);
  static EFI_STATUS DrawResult(Look look) {
    return look == Look::Greyed ? kDrawnGreyed : EFI_SUCCESS;
  }

  std::u16string Prompt() const { return Text(info_.promptId); }
  size_t PromptWidth() const;
  size_t ValueColumn() const { return column_ + valueOffset_; }
  size_t ValueWidth() const;

  uint8_t SelectedAttribute() const;
  uint8_t PromptAttribute(Look look) const;
  uint8_t ValueAttribute(Look look, bool selected) const;
  // Cut on a control of one row, else wrapped. Marks the control's rows.
  void DrawText(size_t column, size_t width, std::u16string_view text, uint8_t attribute) const;
  void DrawPrompt(Look look) const;

  // As the event's own meaning, but none for a pointer outside the control.
  CONTROL_ACTION MeaningHere(const ACTION_DATA& event) const;

  // Hands a value to the container, which stores it.
  void RequestStore(ByteView value,
                    CONTROL_CALLBACK_DATA::Kind kind = CONTROL_CALLBACK_DATA::Kind::StoreValue);
  // Tells the driver of an interactive question; success for any other.
  EFI_STATUS NotifyDriver();
  // One whole edit: keeps the old value for the driver, stores the new one and tells the driver.
  EFI_STATUS Commit(ByteView value);

  size_t valueOffset_ = gPromptWidth;
};

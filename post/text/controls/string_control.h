#pragma once

#include "post/text/controls/question_control.h"
#include "post/text/popups/edit_text.h"

// A prompt and a field that is typed into in place. It is the base of NumericControl.
class StringControl : public QuestionControl {
 public:
  EFI_STATUS OnInitialize(const CONTROL_INFO& info);
  EFI_STATUS OnDraw();
  EFI_STATUS OnFocus(bool focused);

 protected:
  using QuestionControl::QuestionControl;
  ~StringControl() = default;

  // The first character of an edit replaces the text.
  EFI_STATUS TypeCharacter(char16_t character);
  EFI_STATUS EraseCharacter();
  // Takes the edit back.
  EFI_STATUS AbandonEdit();

  EditText text_;

 private:
  void BeginEdit();

  EditText backup_;
};

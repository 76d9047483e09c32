#pragma once

#include <optional>

#include "post/text/controls/statement_controls.h"
#include "post/text/popups/edit_text.h"
#include "resources/string_ids.h"

// Whether the edited value of a STRING or PASSWORD question is not empty.
bool IsStringValueSet(const CONTROL_INFO& control);

// A PASSWORD question. Enter sets, changes or clears the password.
class PasswordControl : public LabelControl {
 public:
  PasswordControl() : LabelControl(gControlMethods<PasswordControl>) {}

  bool CheckPassword(std::u16string_view typed) const;

  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  bool IsDrivePassword() const;
  size_t MaxLength() const;
  // Nothing when the user cancels. The framework's own passwords come back upper-cased.
  std::optional<EditText> AskPassword(StringId prompt) const;
  bool VerifyCurrentPassword() const;
  std::optional<EditText> AskNewPassword() const;
  void Store(const EditText& password);
};

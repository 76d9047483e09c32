#pragma once

#include <optional>

#include "post/text/controls/statement_controls.h"
#include "post/text/popups/edit_text.h"
#include "resources/string_ids.h"

// A PASSWORD question. Enter sets, changes or clears the password.
class PasswordControl : public LabelControl {
 public:
  PasswordControl() : LabelControl(gControlMethods<PasswordControl>) {}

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

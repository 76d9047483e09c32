#include "post/text/controls/password_control.h"

#include "engine/base/hii_strings.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/question_fields.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_indices.h"
#include "post/drive_security/drive_security.h"
#include "post/passwords/question_passwords.h"
#include "post/text/popups/msg_box.h"
#include "post/text/popups/popup_edit.h"

EFI_STATUS PasswordControl::OnAction(ACTION_DATA& event) {
  if (MeaningHere(event) != ACTION_SELECT) return EFI_UNSUPPORTED;
  if (VerifyCurrentPassword()) {
    if (const auto password = AskNewPassword()) Store(*password);
  }
  return EFI_SUCCESS;
}

bool PasswordControl::IsDrivePassword() const {
  return info_.variableIndex == kDriveSecurityStatusVariable;
}

size_t PasswordControl::MaxLength() const {
  return static_cast<uint8_t>(GetQuestionMaximum(info_.question));
}

std::optional<EditText> PasswordControl::AskPassword(StringId prompt) const {
  auto text = AskForText(GetString(prompt), TextEditor(MaxLength(), u"", true));
  if (text && (IsDrivePassword() || info_.variableIndex == kPasswordVariable)) text->Upcase();
  return text;
}

bool PasswordControl::VerifyCurrentPassword() const {
  const bool onDrive = IsDrivePassword() && !IsError(CheckHddPassword(info_, u"", false));
  if (!onDrive && !IsPasswordInstalled(info_)) return true;
  const auto current = AskPassword(StringId::EnterCurrentPassword);
  if (!current) return false;
  const bool right = onDrive ? !IsError(CheckHddPassword(info_, current->View(), true))
                             : MatchesQuestionPassword(info_, current->View());
  if (!right) ShowMsgBox(kInvalidPasswordBox, MessageBoxType::kOk);
  return right;
}

std::optional<EditText> PasswordControl::AskNewPassword() const {
  auto password = AskPassword(StringId::CreateNewPassword);
  while (password && password->IsEmpty() && !IsDrivePassword() && IsPasswordInstalled(info_)) {
    if (ShowMsgBox(kClearOldPasswordBox, MessageBoxType::kYesNo) == 0) return password;
    password = AskPassword(StringId::CreateNewPassword);
  }
  if (!password) return std::nullopt;

  const auto minimum = static_cast<uint8_t>(GetQuestionMinimum(info_.question));
  if (!password->IsEmpty() && password->Length() < minimum) {
    ShowMsgBox(kInvalidInputRangeBox, MessageBoxType::kOk);
    return std::nullopt;
  }
  if (!password->IsEmpty() || IsDrivePassword()) {
    const auto confirmation = AskPassword(StringId::ConfirmNewPassword);
    if (!confirmation) return std::nullopt;
    if (confirmation->View() == password->View()) return password;
  }
  ShowMsgBox(kInvalidPasswordBox, MessageBoxType::kOk);
  return std::nullopt;
}

void PasswordControl::Store(const EditText& password) {
  SaveNewStringValue(info_, password.View());
  SaveOldQuestionValue(&info_);
  RequestStore(password.Bytes(), CONTROL_CALLBACK_DATA::Kind::StorePassword);
  RefreshHddSecurityStatus();
  NotifyDriver();
}

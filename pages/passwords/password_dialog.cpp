#include "pages/passwords/password_dialog.h"

#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/question_fields.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_indices.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"
#include "pages/popups/message_box_page.h"
#include "pages/questions/question_refresh.h"
#include "pages/theme/theme.h"
#include "post/drive_security/drive_security.h"
#include "post/passwords/question_passwords.h"
#include "post/text/popups/edit_text.h"

namespace {

enum class Row {
  Root,
  Dimmer,
  Band,
  Title,
  CurrentLabel,
  Current,
  NewLabel,
  New,
  ConfirmLabel,
  Confirm,
  Ok,
  Cancel
};

enum class Verdict { Stored, ToBeCleared, Invalid, WrongCurrent, NotStored, RefusedByDrive };

// The boxes show only stars; what is typed is kept here, where it is wiped.
struct PASSWORD_DIALOG {
  CONTROL_INFO question;
  bool needsCurrent = false;
  EditText current;
  EditText fresh;
  EditText confirmation;
  NodeRef page;
};

PASSWORD_DIALOG& Dialog() { return RunState<PASSWORD_DIALOG>(); }

bool IsDrivePassword(const CONTROL_INFO& question) {
  return question.variableIndex == kDriveSecurityStatusVariable;
}

Verdict StorePassword(const CONTROL_INFO& question, const EditText& password) {
  SaveNewStringValue(question, password.View());
  SaveOldQuestionValue(&question);
  const EFI_STATUS onDrive = SetHddPassword(question, password.View());
  if (onDrive != EFI_UNSUPPORTED && IsError(onDrive)) return Verdict::RefusedByDrive;
  if (onDrive == EFI_UNSUPPORTED && IsError(SetQuestionPassword(question, password.View())))
    return Verdict::NotStored;
  RefreshHddSecurityStatus();
  if (!question.interactive) return Verdict::Stored;
  const EFI_STATUS answer = CallQuestionCallback(question, CallbackRequest::Changing);
  return IsError(answer) && answer != EFI_NOT_FOUND ? Verdict::NotStored : Verdict::Stored;
}

Verdict CheckPasswordDialog(PASSWORD_DIALOG& dialog) {
  const CONTROL_INFO& question = dialog.question;
  const bool onDrive = IsDrivePassword(question);
  if (onDrive || question.variableIndex == kPasswordVariable) {
    for (EditText* text : {&dialog.current, &dialog.fresh, &dialog.confirmation}) text->Upcase();
  }

  if (dialog.needsCurrent) {
    if (dialog.current.IsEmpty()) return Verdict::Invalid;
    const bool right = onDrive ? !IsError(CheckHddPassword(question, dialog.current.View(), true))
                               : MatchesQuestionPassword(question, dialog.current.View());
    if (!right) return Verdict::WrongCurrent;
    if (!onDrive && dialog.fresh.IsEmpty() && dialog.confirmation.IsEmpty())
      return Verdict::ToBeCleared;
  }
  if (dialog.fresh.Length() < GetQuestionMinimum(question.question) ||
      dialog.fresh.View() != dialog.confirmation.View())
    return Verdict::Invalid;
  return StorePassword(question, dialog.fresh);
}

void DiscardDialog() {
  PASSWORD_DIALOG& dialog = Dialog();
  for (EditText* text : {&dialog.current, &dialog.fresh, &dialog.confirmation}) text->Clear();
  FreeNodeTree(dialog.page);
}

void Conclude(Verdict verdict);

void ClearPassword() { Conclude(StorePassword(Dialog().question, EditText())); }

void TryAgain() { OpenPasswordDialog(Dialog().question); }

void Conclude(Verdict verdict) {
  DiscardDialog();
  ReturnToFormPage();
  switch (verdict) {
    case Verdict::Stored: return RefreshAfterValueChange();
    case Verdict::ToBeCleared: return OpenMessageBox(kClearOldPasswordBox, {ClearPassword});
    case Verdict::Invalid: return OpenMessageBox(kInvalidPasswordBox, {TryAgain});
    case Verdict::WrongCurrent:
      return OpenMessageBox(StringId::Error, StringId::InvalidCurrentPassword, {TryAgain});
    case Verdict::NotStored: return OpenMessageBox(StringId::Error, StringId::PasswordNotChanged);
    case Verdict::RefusedByDrive: return;  // SetHddPassword has said so
  }
}

void OnPasswordOk() { Conclude(CheckPasswordDialog(Dialog())); }

void OnPasswordCancel() {
  DiscardDialog();
  ReturnToFormPage();
}

template <EditText PASSWORD_DIALOG::*typed>
void PasswordDialogKey(GUI_NODE&, WIDGET_EVENT& event) {
  if (event.code != EventCode::Key) return;
  EditText& text = Dialog().*typed;
  const bool printable = event.character >= u' ' && event.character <= u'~';
  if (event.action == ACTION_BACKSPACE) {
    text.RemoveLast();
  } else if (event.character != 0 && !(printable && text.Append(event.character))) {
    event.character = kRejectedCharacter;
  }
}

ValueData GetLengths() {
  return LENGTH_RANGE{0, static_cast<uint16_t>(Dialog().fresh.MaxLength())};
}

template <EditText PASSWORD_DIALOG::*typed>
constexpr ROW_BEHAVIOUR kPasswordBox = {.onAbort = OnPasswordCancel,
                                        .onEvent = PasswordDialogKey<typed>,
                                        .data = GetLengths,
                                        .textStyle = TextStyle::Password};

constexpr auto kHeading = theme::Paragraph(25, theme::kAmber);
constexpr auto kLabel = theme::Line(15, theme::kText);
constexpr auto kBox = theme::Extend(
    theme::kEditBox,
    {{Attribute::FillColour, theme::kPopupWell}, {Attribute::BorderColour, theme::kPopupButton}});

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Popup, kFullScreen, {}, {}, {.onAbort = OnPasswordCancel}},
    {Row::Dimmer, Row::Root, WidgetKind::Picture, kFullScreen, theme::kDimmer},
    {Row::Band, Row::Root, WidgetKind::Picture, {0, 229, 1024, 350}, theme::kBand},
    {Row::Title, Row::Root, WidgetKind::Label, {200, 244, 624}, kHeading, StringId::EnterPassword},
    {Row::CurrentLabel,
     Row::Root,
     WidgetKind::Label,
     {200, 320, 250, 30},
     kLabel,
     StringId::EnterCurrentPassword},
    {Row::Current,
     Row::Root,
     WidgetKind::EditBox,
     {456, 320, 280, 30},
     kBox,
     {},
     kPasswordBox<&PASSWORD_DIALOG::current>},
    {Row::NewLabel,
     Row::Root,
     WidgetKind::Label,
     {200, 375, 250, 30},
     kLabel,
     StringId::CreateNewPassword},
    {Row::New,
     Row::Root,
     WidgetKind::EditBox,
     {456, 375, 280, 30},
     kBox,
     {},
     kPasswordBox<&PASSWORD_DIALOG::fresh>},
    {Row::ConfirmLabel,
     Row::Root,
     WidgetKind::Label,
     {200, 430, 250, 30},
     kLabel,
     StringId::ConfirmNewPassword},
    {Row::Confirm,
     Row::Root,
     WidgetKind::EditBox,
     {456, 430, 280, 30},
     kBox,
     {},
     kPasswordBox<&PASSWORD_DIALOG::confirmation>},
    {Row::Ok,
     Row::Root,
     WidgetKind::PushButton,
     {500, 526, 100, 36},
     theme::kButton,
     StringId::Ok,
     {.onActivate = OnPasswordOk, .onAbort = OnPasswordCancel}},
    {Row::Cancel,
     Row::Root,
     WidgetKind::PushButton,
     {636, 526, 100, 36},
     theme::kButton,
     StringId::Cancel,
     {.onActivate = OnPasswordCancel, .onAbort = OnPasswordCancel}},
};

}  // namespace

void OpenPasswordDialog(const CONTROL_INFO& question) {
  DiscardDialog();
  PASSWORD_DIALOG& dialog = Dialog();
  dialog.question = question;
  dialog.needsCurrent = IsDrivePassword(question) ? !IsError(CheckHddPassword(question, u"", false))
                                                  : IsPasswordInstalled(question);
  for (EditText* text : {&dialog.current, &dialog.fresh, &dialog.confirmation})
    *text = EditText(GetQuestionMaximum(question.question));

  dialog.page = BuildPage(kRows);
  dialog.page->overlay = true;
  if (!dialog.needsCurrent) RemovePageRows(*dialog.page, {Row::CurrentLabel, Row::Current});
  ShowPage(dialog.page, FindChildNode(dialog.page, dialog.needsCurrent ? Row::Current : Row::New));
}

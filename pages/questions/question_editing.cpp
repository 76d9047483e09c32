#include "pages/questions/question_editing.h"

#include "engine/base/languages.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/option_orders.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_cache.h"
#include "gui/core/desktop.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/passwords/password_dialog.h"
#include "pages/questions/form_navigation.h"
#include "pages/questions/question_refresh.h"
#include "pages/questions/special_controls.h"

namespace {

EFI_STATUS TellDriver(const CONTROL_INFO& control) {
  if (!control.interactive) return EFI_SUCCESS;
  const EFI_STATUS status = CallQuestionCallback(control, CallbackRequest::Changing);
  // Some drivers show their complaints on the text console, over the page.
  GetDesktop().GetScreenRoot()->Invalidate();
  return status;
}

// Returns whether the value was written and the driver agreed.
template <typename Write>
bool ChangeValue(const CONTROL_INFO& control, Write write) {
  SaveOldQuestionValue(&control);
  if (IsError(write()) || IsError(TellDriver(control))) return false;
  if (control.resetRequired) gResetRequired = true;
  return true;
}

bool ChangeNumber(const CONTROL_INFO& control, uint64_t number) {
  return ChangeValue(control, [&] { return SetQuestionNumber(control, number); });
}

void ChangeDateTime(const CONTROL_INFO& control, const EFI_TIME& entered) {
  EFI_TIME time{};
  GetDateTimeValue(control, time);
  if (control.type == ControlType::Date) {
    time.Year = entered.Year;
    time.Month = entered.Month;
    time.Day = entered.Day;
  } else {
    time.Hour = entered.Hour;
    time.Minute = entered.Minute;
    time.Second = entered.Second;
  }
  SaveOldQuestionValue(&control);
  if (IsError(SetDateTimeValue(control, time))) return;
  if (GetDateTimeStorage(control.question) == DateTimeStorage::Variable) TellDriver(control);
}

void DeleteLoadOption(uint32_t variable, uint16_t number) {
  if (variable == kDeleteBootOptionVariable) {
    DeleteBootOption(number);
  } else {
    DeleteDriverOption(number);
  }
  ReloadShownForm();
}

void ChooseOption(const CONTROL_INFO& control, size_t index) {
  const std::vector<QUESTION_OPTION> options = GetQuestionOptions(control).options;
  if (index >= options.size() || !ChangeNumber(control, options[index].value)) return;
  const uint32_t variable = control.variableIndex;
  if (variable == kLanguageVariable) {
    gPageRefreshRequested = AdoptEditedLanguage();
  } else if (index != 0 &&
             (variable == kDeleteBootOptionVariable || variable == kDeleteDriverOptionVariable)) {
    DeleteLoadOption(variable, static_cast<uint16_t>(options[index].value));
  }
}

void CommitValue(const CONTROL_INFO& control, const WidgetValue& value) {
  if (value.IsEmpty()) return;
  switch (control.type) {
    case ControlType::Date:
    case ControlType::Time:
      if (value.Time()) ChangeDateTime(control, *value.Time());
      return;
    case ControlType::OneOf: return ChooseOption(control, value.Number());
    case ControlType::Checkbox:
    case ControlType::Numeric: ChangeNumber(control, value.Number()); return;
    case ControlType::String:
      ChangeValue(control, [&] { return SetQuestionText(control, value.Text()); });
      return;
    default: return;
  }
}

void OpenSubmenu(CONTROL_INFO& control) {
  const NodeRef shownBefore = gCurrentPageNode;
  const bool wasCommand = HandleSpecialControl(control);
  if (control.destinationPageId == kNoDestination || (wasCommand && !control.interactive)) return;
  SaveOldQuestionValue(nullptr);
  const EFI_STATUS status = TellDriver(control);
  const bool refused = IsError(status) && status != EFI_UNSUPPORTED;
  const uint16_t pageId = refused ? control.pageId : control.destinationPageId;
  // A question that the command or the driver has put to the user keeps the screen.
  if (gCurrentPageNode.Get() == shownBefore.Get()) GoToFormPage(pageId);
}

void RunAction(const CONTROL_INFO& control) {
  RouteActionConfig(control);
  SaveOldQuestionValue(nullptr);
  TellDriver(control);
  RefreshAfterValueChange();
}

// The widget always gets the value back, since the question may not have taken what was entered.
void ShowOutcome(GUI_NODE& node) {
  node.RaiseRefresh(RefreshLevel::Rebuild);
  RefreshAfterValueChange();
}

void Activate(GUI_NODE& node, const WidgetValue& value) {
  CONTROL_INFO& control = *node.control;
  switch (control.type) {
    case ControlType::Ref: return OpenSubmenu(control);
    case ControlType::Action: return RunAction(control);
    case ControlType::Password: return OpenPasswordDialog(control);
    default: CommitValue(control, value); return ShowOutcome(node);
  }
}

}  // namespace

void OnQuestionEvent(GUI_NODE& node, WIDGET_EVENT& event) {
  const ControlType type = node.control->type;
  if (event.code == EventCode::Activate) {
    event.handled = true;
    Activate(node, event.value);
  } else if (event.code == EventCode::Abort &&
             (type == ControlType::Date || type == ControlType::Time)) {
    ShowOutcome(node);
  }
}

bool AdoptEditedLanguage() {
  const ByteView stored = gVariableCache.View(kLanguageVariable);
  const std::string code(stored.begin(), std::ranges::find(stored, 0));
  if (code.empty() || code == GetDisplayLanguage()) return false;
  SetDisplayLanguage(code);
  MarkAllPagesRefresh();
  return true;
}

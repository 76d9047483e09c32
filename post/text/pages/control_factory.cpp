#include "post/text/pages/control_factory.h"

#include <algorithm>

#include "engine/callbacks/driver_callbacks.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/variable_cache.h"
#include "post/drive_security/drive_security.h"
#include "post/passwords/stored_passwords.h"
#include "post/text/controls/date_time_controls.h"
#include "post/text/controls/edit_control.h"
#include "post/text/controls/menu_control.h"
#include "post/text/controls/numeric_control.h"
#include "post/text/controls/ordered_list_control.h"
#include "post/text/controls/password_control.h"
#include "post/text/pages/application.h"
#include "post/text/popups/memo.h"

namespace {

void OnGoToPage(const CONTROL_INFO& submenu, const CONTROL_CALLBACK_DATA& request) {
  Page* page = gApplication != nullptr ? gApplication->GetPage(request.target) : nullptr;
  if (page == nullptr) return;
  gApplication->ShowPage(request.target, PageChange::Page);
  if (submenu.targetQuestionId != 0) page->FocusQuestion(submenu.targetQuestionId);
}

void OnChangeRootPage(const CONTROL_INFO&, const CONTROL_CALLBACK_DATA& request) {
  if (gApplication != nullptr) gApplication->ShowPage(request.target, PageChange::RootPage);
}

void OnStoreValue(const CONTROL_INFO& control, const CONTROL_CALLBACK_DATA& request) {
  SetVariableValue(request.target, request.offset, request.value.size(), request.value.data());
  if (control.resetRequired) gResetRequired = true;
}

void OnStorePassword(const CONTROL_INFO& control, const CONTROL_CALLBACK_DATA& request) {
  std::u16string_view password(reinterpret_cast<const char16_t*>(request.value.data()),
                               request.value.size() / sizeof(char16_t));
  password = password.substr(0, password.find(u'\0'));
  if (const EFI_STATUS status = SetHddPassword(control, password); status != EFI_UNSUPPORTED) {
    if (!IsError(status) && control.resetRequired) gResetRequired = true;
  } else if (!IsEncodedPasswordControl(control)) {
    OnStoreValue(control, request);
  } else if (const Buffer encoded = EncodePassword(password, request.value.size())) {
    OnStoreValue(control, {request.kind, request.target, request.offset, encoded.View()});
  }
}

struct CONTROL_MAP_ROW {
  ControlType type;
  const ControlMethods* methods;
  void (*callback)(const CONTROL_INFO& sender, const CONTROL_CALLBACK_DATA& request) = nullptr;
};

constexpr CONTROL_MAP_ROW gControlMap[] = {
    {ControlType::Menu, &gControlMethods<MenuControl>, OnChangeRootPage},
    {ControlType::Ref, &gControlMethods<SubmenuControl>, OnGoToPage},
    {ControlType::Label, &gControlMethods<LabelControl>},
    {ControlType::Text, &gControlMethods<TextControl>},
    {ControlType::String, &gControlMethods<EditControl>, OnStoreValue},
    {ControlType::Date, &gControlMethods<DateControl>},
    {ControlType::Time, &gControlMethods<TimeControl>},
    {ControlType::OneOf, &gControlMethods<PopupSelControl>, OnStoreValue},
    {ControlType::Checkbox, &gControlMethods<PopupSelControl>, OnStoreValue},
    {ControlType::Subtitle, &gControlMethods<Memo>},
    {ControlType::Numeric, &gControlMethods<NumericControl>, OnStoreValue},
    {ControlType::OrderedList, &gControlMethods<OrderedListControl>, OnStoreValue},
    {ControlType::Password, &gControlMethods<PasswordControl>, OnStorePassword},
    {ControlType::Action, &gControlMethods<ActionControl>},
    {ControlType::ResetButton, &gControlMethods<ResetButtonControl>},
};

}  // namespace

Owned<Control> CreateControl(ControlType type) {
  const auto* row = std::ranges::find(gControlMap, type, &CONTROL_MAP_ROW::type);
  if (row == std::end(gControlMap)) return nullptr;
  Owned<Control> control(row->methods->Create());
  if (row->callback != nullptr) {
    control->SetCallback([row](Object& sender, const CONTROL_CALLBACK_DATA* request) {
      if (request != nullptr) row->callback(static_cast<Control&>(sender).Info(), *request);
    });
  }
  return control;
}

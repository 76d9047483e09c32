#include "pages/text_overrides/text_overrides.h"

#include "post/text/controls/date_time_controls.h"
#include "post/text/controls/numeric_control.h"

namespace {

EFI_STATUS DrawNothing(Object&) { return EFI_UNSUPPORTED; }

EFI_STATUS VendorNumericHandleAction(Object& self, ACTION_DATA& event) {
  return event.Timer() ? static_cast<NumericControl&>(self).RefreshOnTimer() : EFI_UNSUPPORTED;
}

// Of the pointer only a selection counts, but anywhere on the control's row.
EFI_STATUS VendorDateTimeHandleAction(Object& self, ACTION_DATA& event) {
  auto& control = static_cast<DateTimeControl&>(self);
  if (event.Timer()) return control.RefreshOnTimer();
  if (!control.HasFocus() || !event.IsPending()) return EFI_UNSUPPORTED;
  const CONTROL_ACTION action = event.Meaning();
  const bool counts =
      event.Key() || (action == ACTION_SELECT && event.Pointer()->row == control.Row());
  return control.EditField(event, counts ? action : ACTION_NONE);
}

}  // namespace

void InstallVendorFrameworkCallbacks() {
  gControlMethods<DateControl>.Draw = DrawNothing;
  gControlMethods<DateControl>.HandleAction = VendorDateTimeHandleAction;
  gControlMethods<TimeControl>.HandleAction = VendorDateTimeHandleAction;
  gControlMethods<NumericControl>.Draw = DrawNothing;
  gControlMethods<NumericControl>.HandleAction = VendorNumericHandleAction;
}

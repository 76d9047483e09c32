#include "pages/questions/special_controls.h"

#include "engine/forms/condition_lookup.h"
#include "engine/model/setup_run.h"
#include "pages/actions/confirmations.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/popups/message_box_page.h"
#include "pages/startup/screen_handover.h"
#include "post/boot/boot_launch.h"
#include "post/flow/boot_flow.h"
#include "post/ports.h"
#include "post/text/controls/submenu_special_action.h"

namespace {

// `launch` returns whether anything was started. Settings that wait for a reset come first.
template <typename Launch>
void LaunchFromForm(Launch launch) {
  if (gResetRequired) return ConfirmSaveAndReset();
  bool started = false;
  {
    const ScreenHandover handover;
    started = launch();
  }
  MarkNodeRefresh(gFormPageNode);
  ReturnToFormPage();
  if (!started) OpenMessageBox(kSecureBootLaunchBox);
}

bool IsLaunchLocked() { return gStayInSetup && !gResetRequired; }

bool RunCommand(CONTROL_INFO& control, const SPECIAL_RECORD& record, uint16_t n) {
  if (record.action != SpecialAction::BootEntry) {
    RunSpecialCommand(control, record, n);
    return record.action == SpecialAction::SetupAction;
  }
  if (IsLaunchLocked()) return true;
  LaunchFromForm([n] {
    BootFromMenuIndex(n);
    return true;
  });
  return true;
}

}  // namespace

bool HandleSpecialControl(CONTROL_INFO& control) {
  const SPECIAL_RECORD* record = nullptr;
  const uint16_t n = GetConditionValue(control, &record);
  if (n == kNoConditionValue) return false;
  if (record->Has(SPECIAL_RECORD::kRunAction)) return RunCommand(control, *record, n);
  const bool launches = record->Has(SPECIAL_RECORD::kLaunchFvFile | SPECIAL_RECORD::kLaunchPath);
  if (!launches || IsLaunchLocked()) return false;
  LaunchFromForm([record] { return LaunchSpecialRecord(*record); });
  return true;
}

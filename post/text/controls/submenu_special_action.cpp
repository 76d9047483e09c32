#include "post/text/controls/submenu_special_action.h"

#include <algorithm>

#include "engine/boot_options/bbs_groups.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/commit_actions.h"
#include "engine/forms/condition_lookup.h"
#include "engine/health/driver_health.h"
#include "engine/model/setup_run.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/boot/boot_launch.h"
#include "post/drive_security/drive_security.h"
#include "post/flow/boot_flow.h"
#include "post/ports.h"
#include "post/text/objects/screen_layout.h"
#include "post/text/popups/msg_box.h"
#include "post/text/screen/screen_buffer.h"

namespace {

void PrepareConsoleForLaunch() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (!console) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, EFI_WHITE);
  console->ClearScreen(console);
}

std::optional<bool> BootEntry(uint16_t index) {
  if (gResetRequired) return SaveAndReset();
  if (gStayInSetup) return std::nullopt;
  PrepareConsoleForLaunch();
  BootFromMenuIndex(index);
  InitScreenLayout();
  return std::nullopt;
}

void Launch(const SPECIAL_RECORD& record) {
  bool started = false;
  {
    const ScreenRestorer screen;
    PrepareConsoleForLaunch();
    started = LaunchSpecialRecord(record);
    InitScreenLayout();
    ForgetFlushedScreen();
  }
  if (!started) ShowMsgBox(kSecureBootLaunchBox, MessageBoxType::kOk);
}

}  // namespace

void RunSpecialCommand(CONTROL_INFO& control, const SPECIAL_RECORD& record, uint16_t n) {
  switch (record.action) {
    case SpecialAction::SetupAction: RunSpecialAction(n); break;
    case SpecialAction::NotifyDriver:
      NotifyQuestionChanged(control.hiiHandle, n, reinterpret_cast<uintptr_t>(&record));
      break;
    case SpecialAction::BbsGroup:
      SelectBbsGroup(n);
      PublishBbsDeviceCount();
      break;
    case SpecialAction::DriveSecurityStatus: SelectHddSecurityDrive(n); break;
    case SpecialAction::DriverHealth: BuildDriverHealthList(n); break;
    case SpecialAction::ControllerHealth: ProcessDriverHealthItem(control, n); break;
    default: break;
  }
}

bool LaunchSpecialRecord(const SPECIAL_RECORD& record) {
  if (record.Has(SPECIAL_RECORD::kLaunchFvFile) && !IsError(LaunchFvFile(record.guid))) return true;
  return record.Has(SPECIAL_RECORD::kLaunchPath) &&
         std::ranges::any_of(record.Paths(), [](const std::u16string& path) {
           return !IsError(LaunchFileFromFileSystems(path));
         });
}

std::optional<bool> RunSubmenuSpecialAction(CONTROL_INFO& control) {
  const SPECIAL_RECORD* record = nullptr;
  const uint16_t n = GetConditionValue(control, &record);
  if (n == kNoConditionValue) return std::nullopt;
  if (record->Has(SPECIAL_RECORD::kRunAction)) {
    if (record->action == SpecialAction::BootEntry) return BootEntry(n);
    RunSpecialCommand(control, *record, n);
    return std::nullopt;
  }
  if (!record->Has(SPECIAL_RECORD::kLaunchFvFile | SPECIAL_RECORD::kLaunchPath))
    return std::nullopt;
  if (gResetRequired) return SaveAndReset();
  if (!gStayInSetup) Launch(*record);
  return std::nullopt;
}

// Edits two forms of the host's own drivers as the front ends do, with no front end, and reports
// what each driver was told and answered: the network card's IPv4 form and the platform form.
#include <array>

#include "engine/base/hii_strings.h"
#include "engine/browser/form_browser.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/form_packages.h"
#include "engine/forms/page_builder.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/model/setup_section.h"
#include "engine/values/defaults.h"
#include "engine/values/question_value.h"
#include "platform/hw/hardware.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/services.h"
#include "tests/system/probes/headless_engine.h"
#include "tests/system/probes/probe.h"

namespace {

// The drivers' own Callback, behind one that reports each call.
struct WATCHED_DRIVER {
  // Identifies the driver when a call comes in; an unused slot stays null and matches no real
  // protocol.
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  decltype(EFI_HII_CONFIG_ACCESS_PROTOCOL::Callback) callback = nullptr;
};
// Slot 0 is for the IPv4 form's driver and slot 1 for the platform form's.
std::array<WATCHED_DRIVER, 2> gWatched;

// One function stands in for the Callback of both drivers, so it tells them apart by the protocol
// pointer in self. It passes the call on unchanged and returns the driver's own status.
EFI_STATUS ReportCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                          EFI_QUESTION_ID questionId, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                          EFI_BROWSER_ACTION_REQUEST* request) {
  for (const WATCHED_DRIVER& driver : gWatched) {
    if (driver.access != self) continue;
    const EFI_STATUS status = driver.callback(self, action, questionId, type, value, request);
    // Other actions are forwarded too, but leave no line in the log.
    if (action == EFI_BROWSER_ACTION_CHANGING || action == EFI_BROWSER_ACTION_CHANGED) {
      DebugPrint("host callbacks: question %d, action %d: %r, request %d\n", questionId, action,
                 status, *request);
    }
    return status;
  }
  // Reached only for a protocol that is in neither slot.
  return EFI_UNSUPPORTED;
}

// Swaps the Callback inside the driver's own protocol, so whoever calls through it is reported.
void Watch(WATCHED_DRIVER& slot, const CONTROL_INFO& control) {
  auto* access = GetConfigAccess(control.hiiHandle);
  // A protocol that is already watched is left alone. Saving its Callback again would store
  // ReportCallback itself, which would then call itself without end.
  if (!access || access->Callback == ReportCallback) return;
  // The original must be saved before the next line overwrites it.
  slot = {access, access->Callback};
  access->Callback = ReportCallback;
}

// Finds a control by the prompt text the user would see, since the host's question numbers are not
// known here. Null means that no live control matches; a page, when given, narrows the search to
// one form.
const CONTROL_INFO* FindControl(std::u16string_view prompt, ControlType type,
                                const PAGE_INFO* page = nullptr) {
  const CONTROL_INFO* found = nullptr;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    // Testing found first keeps the earliest match, as the walk itself goes on to the end.
    if (!found && control.type == type && (!page || control.pageId == page->pageId) &&
        GetHiiStringById(control.hiiHandle, control.promptId) == prompt) {
      found = &control;
    }
  });
  return found;
}

// Evaluates the condition anew at each call, so the same control can be hidden before an edit and
// shown after it.
const char* Shown(const CONTROL_INFO* control) {
  if (!control) return "absent";
  return EvaluateControlCondition(*control) == ConditionResult::Suppressed ? "hidden" : "shown";
}

// A checkbox that needs a static address; its fields show once it is ticked.
void TickConfigured() {
  const CONTROL_INFO* configured = FindControl(u"Configured", ControlType::Checkbox);
  if (!configured) return DebugPrint("host callbacks: no IPv4 form\n");
  Watch(gWatched[0], *configured);
  const PAGE_INFO* form = gPageList[configured->pageId].get();
  const CONTROL_INFO* dhcp = FindControl(u"Enable DHCP", ControlType::Checkbox, form);
  const CONTROL_INFO* address = FindControl(u"Local IP Address", ControlType::String, form);
  DebugPrint("host callbacks: before: DHCP %a, address %a\n", Shown(dhcp), Shown(address));
  // The old value has to be saved while the question still holds it, before the tick is written.
  SaveOldQuestionValue(configured);
  SetQuestionNumber(*configured, 1);
  const EFI_STATUS status = CallQuestionCallback(*configured, CallbackRequest::Changing);
  // Value and visibility are read again after the callback, so the log shows how the form stands
  // once the driver has answered.
  DebugPrint("host callbacks: ticked: %r, value %d, DHCP %a, address %a\n", status,
             GetQuestionNumber(*configured), Shown(dhcp), Shown(address));
}

// The platform form's ACTION beside its resolution question.
void CommitPlatformForm() {
  // The resolution question serves to find the platform form; the commit action is then looked for
  // on that page alone.
  const CONTROL_INFO* resolution =
      FindControl(u"Change Preferred Resolution for Next Boot", ControlType::OneOf);
  if (!resolution) return DebugPrint("host callbacks: no platform form\n");
  const CONTROL_INFO* commit = FindControl(u"Commit Changes and Exit", ControlType::Action,
                                           gPageList[resolution->pageId].get());
  if (!commit) return DebugPrint("host callbacks: no commit on the platform form\n");
  Watch(gWatched[1], *commit);
  gCurrentPageId = commit->pageId;
  // An action holds no value to edit, so there is no question whose old value needs saving.
  SaveOldQuestionValue(nullptr);
  DebugPrint("host callbacks: committed: %r\n",
             CallQuestionCallback(*commit, CallbackRequest::Changing));
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // This must come first, because both steps search the controls that it loads. A failure is only
  // logged, and the steps then report any form they cannot find.
  DebugPrint("host callbacks: loaded: %r\n", StartHeadlessEngine());
  TickConfigured();
  CommitPlatformForm();
  DebugPrint("host callbacks: done\n");
  HaltProcessor();
}

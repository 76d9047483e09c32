// Runs the setup engine over the host firmware's own forms, with no front end: parses them, reads
// every value, and edits and saves one text that a driver keeps in a varstore of its own.
#include "engine/browser/form_browser.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/commit_actions.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/page_builder.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "engine/values/defaults.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_store.h"
#include "platform/hw/hardware.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/services.h"
#include "tests/system/probes/headless_engine.h"
#include "tests/system/probes/probe.h"

namespace {

// The one such question of the host is its iSCSI initiator name.
bool IsRoutedTextOnFirstPage(const CONTROL_INFO& control) {
  return control.type == ControlType::String && control.interactive &&
         gPageList[control.pageId]->dynamic && !IsEfiVarStore(control.variableIndex);
}

void EditAndSave(const CONTROL_INFO& control) {
  const std::u16string found = GetQuestionText(control);
  SaveOldQuestionValue(&control);
  SetQuestionText(control, u"iqn.2026-01.example:saved");
  const EFI_STATUS edited = CallQuestionCallback(control, CallbackRequest::Changing);
  DebugPrint("host forms: found '%s', edit: %r, save: %r\n", found, edited, SaveBootOrder());
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const EFI_STATUS status = StartHeadlessEngine();

  size_t hidden = 0;
  const CONTROL_INFO* text = nullptr;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (EvaluateControlCondition(control) == ConditionResult::Suppressed) ++hidden;
    if (IsRoutedTextOnFirstPage(control)) text = &control;
  });
  DebugPrint("host forms: %lu form sets, %lu pages, %lu hidden controls: %r\n", gDynamicPageCount,
             gPageList.size(), hidden, status);
  if (text) EditAndSave(*text);
  HaltProcessor();
}

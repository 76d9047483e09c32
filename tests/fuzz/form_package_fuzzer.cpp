// The input is the opcodes of a driver's forms package. It goes through all that setup does with
// forms: the parser, every condition, option list and default, the callbacks, and a save.
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/commit_actions.h"
#include "engine/commit/page_values.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/page_builder.h"
#include "engine/forms/question_copies.h"
#include "engine/values/defaults.h"
#include "engine/values/question_value.h"
#include "tests/engine/form_driver.h"
#include "tests/fuzz/pool_watch.h"

namespace {

sim::Machine& PrepareMachine() {
  sim::Machine& machine = sim::Machine::Lasting();
  machine.LoadDriverStrings();
  UseBareBoard();
  gBuiltinSetupData.conditionGuidTable = {{.guid = kDriverGuid}};
  return machine;
}

void Exercise(const CONTROL_INFO& control) {
  EvaluateControlCondition(control);
  EvaluateDefaultExpression(control);
  GetQuestionStep(control.question);
  GetSuppressIfValue(control);
  RefreshControlValue(control);

  CONTROL_INFO copy = control;
  SetConditionValue(copy, GetConditionValue(copy) + 1);
  CloneQuestionForOptions(copy, GetQuestionOptions(control).options);
  EvaluateControlCondition(copy);
  GetOptionValueSize(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Machine& machine = PrepareMachine();
  static const sim::Bytes emptyStore = machine.variables.Save();
  const PoolWatch watch;

  FormDriver driver({data, data + size}, {{2, u"Title"}, {3, u"0x1f, true"}, {4, u"az"}});
  driver.block = ifr::Bytes(32, 1);
  driver.values = {{u"az", u"0102"}};
  driver.onCallback = [](const FormDriver::Call&) { return EFI_SUCCESS; };
  ReloadSetupVariables();
  ForEachLiveControl(Exercise);
  SubmitPageValues(kRootPageId + 1);
  LoadDefaults(gStdDefaultsCache, nullptr);
  SaveBootOrder();

  ClearVisitedPages();
  FreeVariableCache();
  // What setup keeps until its next entry goes too, so that the pool is left as it was found.
  gStdDefaultsCache = {};
  gMfgDefaultsCache = {};
  gStartupLanguage = {};
  FreeParsedSetupData();
  driver.Withdraw();
  machine.handles.RemoveHandle(driver.device);
  machine.variables.Restore(emptyStore);
  machine.variables.writes.clear();
  machine.configRouting.extracted.clear();
  machine.configRouting.routed.clear();
  return 0;
}

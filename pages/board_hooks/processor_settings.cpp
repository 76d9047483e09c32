#include "pages/board_hooks/processor_settings.h"

#include <algorithm>

#include "engine/model/setup_data.h"
#include "engine/values/variable_cache.h"
#include "pages/hardware/processor.h"
#include "platform/protocols/board_hooks.h"
#include "platform/uefi/variables.h"

namespace {

Buffer gSettingsAtEntry;
Buffer gSettingsAsSaved;

void BindAmdSetup(ProcessorFamily family) {
  if (GetProcessorFamily() != family) return;
  const auto variable =
      std::ranges::find(gVariableList, AMD_SETUP_VARIABLE_GUID, &VARIABLE_INFO::guid);
  if (variable != gVariableList.end())
    gSettingsAtEntry = GetVariableCacheCopy(variable - gVariableList.begin());
}

}  // namespace

void BindAmdSetupModel00() { BindAmdSetup(ProcessorFamily::Family17Model00); }
void BindAmdSetupModel10() { BindAmdSetup(ProcessorFamily::Family17Model10); }
void BindAmdSetupModel70() { BindAmdSetup(ProcessorFamily::Family17Model70); }

void RefreshAmdSetupVariable() {
  if (GetProcessorFamily() == ProcessorFamily::Family17Model70)
    gSettingsAsSaved = ReadVariable(u"AmdSetup", AMD_SETUP_VARIABLE_GUID);
}

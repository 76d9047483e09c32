// `LegacyDevOrder` and `DisabledDevs`, through everything that reads, edits or saves the groups.
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/commit/legacy_order.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/boot_variables.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Machine& machine = []() -> sim::Machine& {
    sim::Machine& made = sim::Machine::Lasting();
    made.AddSataDrive();
    made.AddSataDrive();
    made.AddUsbDrive();
    made.StartBoard("legacy-bios");
    return made;
  }();
  const PoolWatch watch;
  if (size == 0) return 0;
  const sim::Bytes input = sim::ToBytes(data, size);
  machine.variables.Set(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, input);
  machine.variables.Set(u"DisabledDevs", kBootManagerVariableGuid, input);
  machine.variables.writes.clear();
  machine.hardware.accesses.clear();

  LoadBootOptions();
  for (size_t i = 0; i < GetBootEntryCount(); ++i) IsBootEntryDisabled(i, true, i % 2 == 0);
  SelectBbsGroup(0);
  if (Buffer edited = UpdateBbsGroupOrder(gBootDisabledMarker, input.back())) {
    *gVariableCache.Entry(kLegacyDevOrderVariable) = std::move(edited);
  }
  GetBbsGroupNeighbour(input.back(), size % 2 == 0);

  // The variable may also change between the load and a launch.
  machine.variables.Set(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, input);
  for (const BOOT_OPTION& option : gBootOptions) {
    GetBootOptionName(option);
    PrepareBbsPriorities(option, ReadStoredBootOrder());
    if (!option.bbsDevices.empty()) PrioritizeBbsDevice(option.bbsDevices.back());
  }
  ApplyLegacyGroupDefaults(input);
  SaveLegacyDevOrder();
  // What the next input loads again, so that the pool is left as it was found.
  gBootOptions.clear();
  FreeVariableCache();
  FreeNvramCache();
  return 0;
}

// What a visit to setup changed in the store, beside setup's own records of its saves and pages.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sim/machine.h"

inline std::vector<std::string> ChangedSettings(const sim::Machine& machine,
                                                const std::vector<sim::Variable>& before) {
  constexpr std::string_view kRecords[] = {"BiosEventLog", "FPLayoutOrder", "ResetPending",
                                           "SetUpdateCountVar", "StarL"};
  std::vector<std::string> changed = machine.variables.ChangedSince(before);
  std::erase_if(changed, [&](const std::string& name) {
    return std::ranges::find(kRecords, name) != std::end(kRecords);
  });
  return changed;
}

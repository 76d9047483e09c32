// What a visit to setup changed in the store, beside setup's own records of its saves and pages.
#pragma once

#include <algorithm>
#include <map>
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

// By variable, its bytes that differ and their values now. A variable that was made, deleted or
// resized has no bytes listed.
using CHANGED_BYTES = std::map<std::string, std::map<size_t, uint8_t>>;

inline CHANGED_BYTES ChangedBytes(const sim::Machine& machine,
                                  const std::vector<sim::Variable>& before) {
  CHANGED_BYTES changes;
  for (const std::string& name : ChangedSettings(machine, before)) changes[name];
  for (const sim::Variable& now : machine.variables.All()) {
    const auto earlier = std::ranges::find_if(before, [&now](const sim::Variable& variable) {
      return variable.name == now.name && variable.guid == now.guid;
    });
    const std::string name = sim::ToUtf8(now.name);
    if (!changes.contains(name) || earlier == before.end() ||
        earlier->data.size() != now.data.size())
      continue;
    for (size_t offset = 0; offset < now.data.size(); ++offset) {
      if (now.data[offset] != earlier->data[offset]) changes[name][offset] = now.data[offset];
    }
  }
  return changes;
}

// The values that setup is editing, as bytes to compare before and after a step.
#pragma once

#include <vector>

#include "engine/values/variable_cache.h"
#include "tests/sim/bytes.h"

inline std::vector<sim::Bytes> CopyEditCache() {
  std::vector<sim::Bytes> entries;
  for (const Buffer& entry : gVariableCache.entries) entries.push_back(sim::ToBytes(entry.View()));
  return entries;
}

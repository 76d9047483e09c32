// What setup shows of the boot or driver options, one row for each option, against the store.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/boot_options/boot_options.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_indices.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/load_option.h"
#include "tests/sim/machine.h"

struct OPTION_ROWS {
  const char* name;
  const char16_t* prefix;
  const char16_t* orderName;
  uint32_t orderVariable;
  uint32_t countVariable;
  std::vector<BOOT_OPTION>& options;
  const uint16_t& marker;

  std::vector<uint16_t> Rows() const {
    return ParseOptionOrder(gVariableCache.View(orderVariable));
  }
  // The options that setup shows enabled.
  std::set<uint16_t> Enabled() const {
    std::set<uint16_t> enabled;
    for (const uint16_t number : Rows()) {
      if (number != marker) enabled.insert(number);
    }
    return enabled;
  }
  bool Lists(uint16_t number) const {
    return std::ranges::count(options, number, &BOOT_OPTION::number) != 0;
  }
};

inline const OPTION_ROWS kBootRows{"boot",
                                   u"Boot",
                                   u"BootOrder",
                                   kBootOrderVariable,
                                   kBootOptionCountVariable,
                                   gBootOptions,
                                   gBootDisabledMarker};
inline const OPTION_ROWS kDriverRows{"driver",
                                     u"Driver",
                                     u"DriverOrder",
                                     kDriverOrderVariable,
                                     kDriverOptionCountVariable,
                                     gDriverOptions,
                                     gDriverDisabledMarker};

// The options of one kind in the store, by number: whether each is active.
inline std::map<uint16_t, bool> StoredOptions(const sim::Machine& machine,
                                              const OPTION_ROWS& kind) {
  std::map<uint16_t, bool> stored;
  for (const sim::Variable& variable : machine.variables.All()) {
    const std::u16string_view name = variable.name;
    if (variable.guid != EFI_GLOBAL_VARIABLE || !name.starts_with(kind.prefix) ||
        name.size() != std::u16string_view(kind.prefix).size() + 4 || variable.data.size() < 4) {
      continue;
    }
    const std::string digits = sim::ToUtf8(name.substr(name.size() - 4));
    char* end = nullptr;
    const auto number = static_cast<uint16_t>(std::strtoul(digits.c_str(), &end, 16));
    if (*end == '\0') stored[number] = (variable.data[0] & LOAD_OPTION_ACTIVE) != 0;
  }
  return stored;
}

inline std::vector<uint16_t> StoredOrder(const sim::Machine& machine, const OPTION_ROWS& kind) {
  const sim::Bytes order = machine.variables.Get(kind.orderName, EFI_GLOBAL_VARIABLE);
  return ParseOptionOrder(order);
}

// Every row names one option that setup lists, once, the enabled ones before the markers, and
// there are as many rows, and as the count says, as options. With `asStored`, each option that the
// store has is shown as it is stored: enabled when it is active, in the stored order.
inline testing::AssertionResult ShowsOneRowForEachOption(const sim::Machine& machine,
                                                         const OPTION_ROWS& kind, bool asStored) {
  const std::vector<uint16_t> rows = kind.Rows();
  auto failure = [&]() {
    std::string shown;
    for (const uint16_t number : rows) shown += std::to_string(number) + " ";
    return testing::AssertionFailure() << kind.name << " rows " << shown << ": ";
  };
  if (rows.size() != kind.options.size()) return failure() << kind.options.size() << " options";
  // A board without the count has no rows to show either.
  const ByteView count = gVariableCache.View(kind.countVariable);
  if (!count.empty() && ReadAt<uint16_t>(count, 0) != kind.options.size()) {
    return failure() << "a count of " << ReadAt<uint16_t>(count, 0);
  }
  const auto firstMarker = std::ranges::find(rows, kind.marker);
  if (!std::all_of(firstMarker, rows.end(), [&](uint16_t n) { return n == kind.marker; })) {
    return failure() << "an option after a marker";
  }
  for (auto row = rows.begin(); row != firstMarker; ++row) {
    if (!kind.Lists(*row)) return failure() << *row << " is no option";
    if (std::count(rows.begin(), firstMarker, *row) != 1) return failure() << *row << " twice";
  }
  if (!asStored) return testing::AssertionSuccess();

  const std::map<uint16_t, bool> stored = StoredOptions(machine, kind);
  const std::set<uint16_t> enabled = kind.Enabled();
  for (const BOOT_OPTION& option : kind.options) {
    const auto found = stored.find(option.number);
    if (found != stored.end() && found->second != enabled.contains(option.number)) {
      return failure() << option.number << (found->second ? " is" : " is not") << " active";
    }
  }
  std::vector<uint16_t> storedEnabled;
  for (const uint16_t number : StoredOrder(machine, kind)) {
    if (enabled.contains(number)) storedEnabled.push_back(number);
  }
  std::vector<uint16_t> shownEnabled(rows.begin(), firstMarker);
  std::erase_if(shownEnabled, [&](uint16_t number) { return !stored.contains(number); });
  if (shownEnabled != storedEnabled) return failure() << "not in the stored order";
  return testing::AssertionSuccess();
}

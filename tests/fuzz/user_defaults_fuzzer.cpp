// The input is the stored user defaults. Restoring them must not change the size of any variable
// but the driver order, which keeps one slot for each driver option: each option at most once,
// and markers only after the options.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/boot_options/boot_options.h"
#include "engine/commit/user_defaults.h"
#include "engine/model/setup_data.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_indices.h"
#include "platform/uefi/variables.h"
#include "tests/fuzz/pool_watch.h"

namespace {

constexpr uint16_t kDriverOptions[] = {1, 2, 3};

bool IsOneSlotEach(const std::vector<uint16_t>& order) {
  if (order.size() != std::size(kDriverOptions)) return false;
  const auto firstMarker = std::ranges::find(order, gDriverDisabledMarker);
  if (!std::all_of(firstMarker, order.end(), [](uint16_t n) { return n == gDriverDisabledMarker; }))
    return false;
  return std::all_of(order.begin(), firstMarker, [&](uint16_t number) {
    return std::ranges::count(kDriverOptions, number) == 1 &&
           std::count(order.begin(), firstMarker, number) == 1;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kSetupSize = 4;
  const PoolWatch watch;
  gVariableList = {{.name = u"Setup", .size = 2 * kSetupSize},
                   {.name = u"Empty", .size = 1},
                   {.name = u"Moved"},
                   {.name = u"UserDefaults", .size = 1}};
  gVariableList.resize(kDriverOrderVariable + 1);
  gVariableList[kDriverOrderVariable] = {EFI_GLOBAL_VARIABLE, u"DriverOrder"};
  gDriverOptions.clear();
  for (const uint16_t number : kDriverOptions) {
    gDriverOptions.push_back({.number = number, .attributes = LOAD_OPTION_ACTIVE});
  }
  gDriverDisabledMarker = 0xFFFF;
  gVariableCache.entries.resize(gVariableList.size());
  gVariableCache.entries[kSetupVariable] = Buffer::Allocate(kSetupSize);
  const std::array<uint16_t, 3> order{2, 1, gDriverDisabledMarker};
  gVariableCache.entries[kDriverOrderVariable] = Buffer::Copy(BytesOfRange(order));
  gVariableCache.entries[kUserDefaultsVariable] = Buffer::Copy({data, size});

  RestoreUserDefaults();
  if (gVariableCache.View(kSetupVariable).size() != kSetupSize) std::abort();
  if (!IsOneSlotEach(ParseOptionOrder(gVariableCache.View(kDriverOrderVariable)))) std::abort();
  FreeVariableCache();  // the next input makes its own
  gDriverOptions.clear();
  return 0;
}

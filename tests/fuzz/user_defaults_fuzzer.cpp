// The input is the stored user defaults. Restoring them must not change the size of any variable.
#include <cstdlib>

#include "engine/commit/user_defaults.h"
#include "engine/model/setup_data.h"
#include "engine/values/variable_cache.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kSetupSize = 4;
  const PoolWatch watch;
  gVariableList = {{.name = u"Setup", .size = 2 * kSetupSize},
                   {.name = u"Empty", .size = 1},
                   {.name = u"Moved"},
                   {.name = u"UserDefaults", .size = 1}};
  gVariableCache.entries.resize(gVariableList.size());
  gVariableCache.entries[kSetupVariable] = Buffer::Allocate(kSetupSize);
  gVariableCache.entries[kUserDefaultsVariable] = Buffer::Copy({data, size});

  RestoreUserDefaults();
  if (gVariableCache.View(kSetupVariable).size() != kSetupSize) std::abort();
  FreeVariableCache();  // the next input makes its own
  return 0;
}

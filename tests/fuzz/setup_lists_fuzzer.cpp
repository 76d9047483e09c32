// `StarL` and `BiosEventLog`, which the operating system can write.
#include "engine/values/defaults.h"
#include "pages/actions/change_list.h"
#include "pages/starlist/starlist.h"
#include "platform/protocols/setup_variables.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Machine& machine = []() -> sim::Machine& {
    sim::Machine& made = sim::Machine::Lasting();
    made.StartBoard();
    BuildModelAndCaches();
    return made;
  }();
  // The watch starts only after the board and the model have been built, since those stay from one
  // input to the next and would otherwise count as left behind.
  const PoolWatch watch;
  if (size == 0) return 0;
  for (const char16_t* name : {u"StarL", u"BiosEventLog"}) {
    machine.variables.Set(name, ZELT_VARIABLE_GUID, sim::ToBytes(data, size));
  }
  LoadStarlist();
  // Favourites loaded from the input are taken out again before the watch ends.
  for (const CONTROL_INFO* question : GetFavourites()) RemoveFavourite(*question);
  ReadEventLog();
  return 0;
}

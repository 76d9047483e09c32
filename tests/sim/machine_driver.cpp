// Apart from machine.cpp, so that only programs which call this link the engine.
#include "engine/base/hii_services.h"
#include "tests/sim/driver_strings.h"
#include "tests/sim/machine.h"

namespace sim {

void Machine::LoadDriverStrings() {
  LocateHiiProtocols();
  gHiiHandle = hii.Add(GetDriverStrings());
}

}  // namespace sim

// Apart from machine.cpp, so that only programs which call these link the board and the driver.
#include "board/entry.h"
#include "board/options.h"
#include "driver/entry.h"
#include "tests/sim/driver_strings.h"
#include "tests/sim/machine.h"

namespace sim {

EFI_STATUS Machine::StartBoard(std::string_view boardOptions) {
  return board::StartBoard(LoadBoard(boardOptions), &tables.system);
}

void Machine::PowerOn(std::string_view boardOptions) {
  Start([this, image = LoadBoard(boardOptions)] { board::BoardEntry(image, &tables.system); });
}

EFI_HANDLE Machine::LoadBoard(std::string_view boardOptions) {
  board::SetOptions(boardOptions);
  volumes.linkedDriver = {SetupDriverEntry, true, ToBytes(GetDriverStrings()), "ZeltSetup"};
  return images.Load({.isDriver = true, .name = "board"});
}

}  // namespace sim

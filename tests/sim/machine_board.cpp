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
  Start([this, image = LoadBoard(boardOptions)] {
    board::BoardEntry(image, &tables.system);
    // The bus has loaded every option ROM; the host's boot manager connects the devices.
    ConnectAll();
  });
}

void Machine::ConnectAll() {
  for (EFI_HANDLE handle : handles.All()) gBS->ConnectController(handle, nullptr, nullptr, true);
}

EFI_HANDLE Machine::LoadBoard(std::string_view boardOptions) {
  board::SetOptions(boardOptions);
  volumes.linkedDriver = {SetupDriverEntry, true, ToBytes(GetDriverStrings()), "ZeltSetup"};
  // Shipped as the option ROM of a card of its own.
  const EFI_HANDLE card = handles.InstallPath(MakePath({PciRootNode(), PciNode(kBoardSlot, 0)}));
  return images.Load({.isDriver = true, .name = "board"}, card);
}

}  // namespace sim

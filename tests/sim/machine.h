// A simulated UEFI machine. Making one binds gST, gBS, gRT and gImageHandle to it, and from then on
// driver code can be called directly. Code that blocks, resets or halts is run in steps:
//
//   machine.Start([&] { answer = AskUser(); });
//   EXPECT_TRUE(machine.console.Shows("Are you sure?"));
//   machine.Press(sim::key::Enter);
//   EXPECT_TRUE(machine.Finish());
//
// There is one machine at a time. The driver's globals outlive it, hence a process for each test.
#pragma once

#include <functional>
#include <list>

#include "tests/sim/core/firmware_volumes.h"
#include "tests/sim/core/real_time_clock.h"
#include "tests/sim/core/secret_watch.h"
#include "tests/sim/core/service_tables.h"
#include "tests/sim/device_paths.h"
#include "tests/sim/devices/drive.h"
#include "tests/sim/devices/hardware.h"
#include "tests/sim/devices/keyboard.h"
#include "tests/sim/devices/tablet.h"
#include "tests/sim/devices/text_console.h"
#include "tests/sim/hii/config_routing.h"
#include "tests/sim/hii/hii_pictures.h"
#include "tests/sim/hii/hii_strings.h"

namespace sim {

struct MachineOptions {
  bool connectConsoles = true;  // otherwise they arrive with ConnectConsoles
};

class Machine : Pinned {
 public:
  static constexpr Duration kPatience = 30s;

  explicit Machine(MachineOptions options = {});
  ~Machine();

  static Machine& Current();
  // A machine that lasts as long as the process, for fuzz targets and benchmarks.
  static Machine& Lasting();

  // Display, text console, keyboard and tablet.
  void ConnectConsoles();
  Drive& AddDrive(DriveOptions options);
  // On the next free port.
  Drive& AddUsbDrive() { return AddDrive({Bus::Usb, NextPort(Bus::Usb)}); }
  Drive& AddSataDrive() { return AddDrive({Bus::Sata, NextPort(Bus::Sata)}); }

  // Bringing software up, from the least to the most.

  // Locates the HII protocols and registers the driver's strings, as its start-up would.
  void LoadDriverStrings();
  // The reference board, which has the dispatcher start the driver; POST does not run.
  EFI_STATUS StartBoard(std::string_view boardOptions = {});
  // The same from the board's option ROM, which takes control once the host connects its card,
  // and on into POST, which is left running.
  void PowerOn(std::string_view boardOptions = {});
  // Connects every handle, as the host's boot manager does.
  void ConnectAll();
  // The board's image, loaded from its card but not started.
  EFI_HANDLE LoadBoard(std::string_view boardOptions = {});

  // Running. All times are the machine's own.

  // Begins `code` and lets it settle.
  void Start(std::function<void()> code);
  // Runs until the code has returned, reset or halted; false when it is still running at `limit`.
  bool Finish(Duration limit = kPatience);
  // Both in one: Idle when the code has returned.
  RunState Run(std::function<void()> code, Duration limit = kPatience);
  RunState State() const { return processor.State(); }
  bool RunUntil(const std::function<bool()>& condition, Duration limit = kPatience);
  void RunFor(Duration span);
  // Runs until the firmware has gone round its input loop a few times, for a second at most.
  // Longer animations need RunFor.
  void Settle();

  // The user. Each step settles; a key first waits to be read.

  void Press(Key key, int times = 1);
  void Press(std::initializer_list<Key> keys);
  void Type(std::u16string_view text);
  // The user's steps go to the tablet added last, or else to `tablet`, plugged in or not.
  Tablet& AddTablet();
  void MovePointer(size_t x, size_t y);
  void SetButton(Button button, bool down);
  // Never taken as the second half of a double click.
  void Click(size_t x, size_t y, Button button = Button::Left);
  void DoubleClick(size_t x, size_t y);
  void Drag(size_t fromX, size_t fromY, size_t toX, size_t toY);
  // Positive is up.
  void TurnWheel(int notches);

  Pool pool;
  Clock clock;
  Events events{clock};
  Processor processor{clock, events};
  Handles handles{pool, events};
  ServiceTables tables;
  Variables variables{processor};
  RealTimeClock rtc{clock};
  Images images{handles, pool, tables.system};
  FirmwareVolumes volumes{handles, pool, images};
  HiiDatabase hii{handles};
  HiiStrings hiiStrings{handles, hii};
  HiiPictures hiiPictures{handles, pool, hii};
  ConfigRouting configRouting{handles, pool, hii, variables};
  Hardware hardware{processor};
  Display display{pool, clock};
  TextConsole console;
  Keyboard keyboard{clock, events};
  Tablet tablet{pool, events, display};
  std::list<Tablet> addedTablets;
  std::list<Drive> drives;

 private:
  uint8_t NextPort(Bus bus) { return usedPorts_[bus]++; }
  void PauseAfterClick();

  static constexpr uint8_t kBoardSlot = 30;

  std::map<Bus, uint8_t> usedPorts_;
  Tablet* usersTablet_ = &tablet;
  Duration nextClick_{};
};

}  // namespace sim

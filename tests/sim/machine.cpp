/*
 * Binds one simulated machine to the firmware's global services and plays its user, letting the
 * code under test run between one step and the next. Every wait ends in RunUntil, which hands the
 * processor a condition and a limit on the machine's own clock. A user step changes a device and
 * then settles, so the firmware has had time to react before the test looks. The constructor
 * records the machine in gMachine, on which Current depends, and the destructor clears it so that
 * another can be made.
 */
#include "tests/sim/machine.h"

#include "platform/uefi/services.h"
#include "tests/sim/core/collation.h"
#include "tests/sim/fatal.h"

namespace sim {
namespace {

constexpr uint8_t kTabletPort = 7;
constexpr size_t kPollsToSettle = 4;
constexpr Duration kShortestSettling = 30ms;
constexpr Duration kLongestSettling = 1s;
constexpr Duration kPauseBetweenClicks = 600ms;
constexpr int kDragSteps = 4;

Machine* gMachine = nullptr;

}  // namespace

Machine::Machine(MachineOptions options) {
  if (gMachine != nullptr) Fatal("there is a machine already");
  gMachine = this;
  InstallCollation(handles);
  if (options.connectConsoles) ConnectConsoles();
  BindFirmwareServices(images.Load({.isDriver = true, .name = "test"}), &tables.system);
}

Machine::~Machine() { gMachine = nullptr; }

Machine& Machine::Current() {
  if (gMachine == nullptr) Fatal("this code needs a sim::Machine");
  return *gMachine;
}

Machine& Machine::Lasting() {
  // Made on the first call and never deleted, so no other Machine can be constructed afterwards in
  // this process.
  static auto* const kMachine = new Machine;
  return *kMachine;
}

void Machine::ConnectConsoles() {
  // The display connects first, because its result is an argument of the console's Connect.
  console.Connect(handles, tables.system, display.Connect(handles));
  keyboard.Connect(handles, tables.system);
  tablet.Connect(handles, kTabletPort);
}

Drive& Machine::AddDrive(DriveOptions options) {
  return drives.emplace_back(handles, pool, events, rtc, std::move(options));
}

void Machine::Start(std::function<void()> code) {
  processor.Load(std::move(code));
  Settle();
}

bool Machine::Finish(Duration limit) {
  return RunUntil([this] { return State() != RunState::Running; }, limit);
}

RunState Machine::Run(std::function<void()> code, Duration limit) {
  processor.Load(std::move(code));
  Finish(limit);
  return State();
}

bool Machine::RunUntil(const std::function<bool()>& condition, Duration limit) {
  return processor.RunUntil(condition, limit);
}

void Machine::RunFor(Duration span) {
  RunUntil([] { return false; }, span);
}

void Machine::Settle() {
  // Both marks are taken before anything runs, so only later polls count: with 10 empty polls so
  // far, the wait is for 14.
  const size_t polls = keyboard.EmptyPolls() + kPollsToSettle;
  const Duration earliest = clock.Now() + kShortestSettling;
  RunUntil(
      [&] {
        // Code that has stopped will not poll again, so it only has to sit out the 30 ms. Code
        // that runs on without polling is left after one second.
        return clock.Now() >= earliest &&
               (State() != RunState::Running || keyboard.EmptyPolls() >= polls);
      },
      kLongestSettling);
}

void Machine::Press(Key key, int times) {
  for (; times > 0; --times) {
    keyboard.Queue(key);
    RunUntil([this] { return keyboard.Unread() == 0; });
    Settle();
  }
}

void Machine::Press(std::initializer_list<Key> keys) {
  for (const Key key : keys) Press(key);
}

void Machine::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

Tablet& Machine::AddTablet() {
  // A list does not move its elements, so this pointer stays valid when more tablets are added.
  usersTablet_ = &addedTablets.emplace_back(pool, events, display);
  usersTablet_->Connect(handles, NextPort(Bus::Usb));
  return *usersTablet_;
}

void Machine::MovePointer(size_t x, size_t y) {
  usersTablet_->MoveTo(x, y);
  Settle();
}

void Machine::SetButton(Button button, bool down) {
  // Only a press waits. A release at 2.0 s holds the next press back until 2.6 s.
  if (down) PauseAfterClick();
  usersTablet_->SetButton(button, down);
  Settle();
  if (!down) nextClick_ = clock.Now() + kPauseBetweenClicks;
}

void Machine::Click(size_t x, size_t y, Button button) {
  MovePointer(x, y);
  SetButton(button, true);
  SetButton(button, false);
}

void Machine::DoubleClick(size_t x, size_t y) {
  MovePointer(x, y);
  PauseAfterClick();
  // All at once, however slowly the firmware takes them.
  for (const bool down : {true, false, true}) usersTablet_->SetButton(Button::Left, down);
  // The last release goes through the machine's own SetButton, which also starts the pause before
  // the next click.
  SetButton(Button::Left, false);
  Settle();
}

void Machine::Drag(size_t fromX, size_t fromY, size_t toX, size_t toY) {
  MovePointer(fromX, fromY);
  SetButton(Button::Left, true);
  for (int step = 1; step <= kDragSteps; ++step) {
    // Multiplying before dividing keeps the unsigned arithmetic from going below zero when
    // dragging left or up: from 100 to 20 the steps are 80, 60, 40 and 20.
    const auto between = [step](size_t from, size_t to) {
      return (from * (kDragSteps - step) + to * step) / kDragSteps;
    };
    MovePointer(between(fromX, toX), between(fromY, toY));
  }
  SetButton(Button::Left, false);
}

void Machine::TurnWheel(int notches) {
  for (int i = 0; i < std::abs(notches); ++i) {
    usersTablet_->TurnWheel(notches > 0);
    Settle();
  }
}

void Machine::PauseAfterClick() {
  if (clock.Now() < nextClick_) RunFor(nextClick_ - clock.Now());
}

}  // namespace sim

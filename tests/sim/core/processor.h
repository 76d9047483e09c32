// Runs firmware code in lock step with a test, so that a loop which blocks until the user acts can
// be driven from straight-line steps. The firmware has a thread of its own, but only one of the
// two ever runs: the firmware pauses wherever its clock moves, and the test may then touch
// anything.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/sim/core/clock.h"
#include "tests/sim/core/events.h"

namespace sim {

enum class RunState {
  Idle,     // the code that was started has returned; timers still fire
  Running,  // it has not
  Reset,    // this and the following: it never will, and the clock stands
  Halted,
  PoweredOff,
};

class Processor : Pinned {
 public:
  Processor(Clock& clock, Events& events);
  ~Processor();

  RunState State() const { return state_; }
  bool HasRun() const { return thread_ != nullptr; }
  // Every reset asked for, by the runtime service or at the reset port.
  const std::vector<EFI_RESET_TYPE>& Resets() const { return resets_; }

  // Gives the code to run; it begins with the next RunUntil.
  void Load(std::function<void()> code);
  // False when `limit` passed, or the machine stopped, without the condition holding.
  bool RunUntil(const std::function<bool()>& condition, Duration limit);

  // In loaded code these never return. In code that the test calls directly there is nowhere else
  // to go: a reset or power cut is recorded and returns, and a halt is fatal.
  void Reset(EFI_RESET_TYPE type);
  void CutPower() { Stop(RunState::PoweredOff); }
  [[noreturn]] void Halt();

 private:
  struct Thread;

  bool IsStopped() const { return state_ >= RunState::Reset; }
  bool IsOnFirmwareThread() const;
  void Stop(RunState state);
  void PauseIfDone();
  [[noreturn]] void Execute();

  Clock& clock_;
  Events& events_;
  RunState state_ = RunState::Idle;
  std::vector<EFI_RESET_TYPE> resets_;
  std::function<void()> code_;
  std::function<bool()> isDone_;
  std::shared_ptr<Thread> thread_;
};

}  // namespace sim

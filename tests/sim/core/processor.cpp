#include "tests/sim/core/processor.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/sim/fatal.h"

namespace sim {

// Firmware code cannot be unwound, so a thread that is no longer needed stays paused for good.
struct Processor::Thread {
  enum class Side { Test, Firmware };

  void WaitForTurn(Side side) {
    std::unique_lock lock(mutex);
    turnChanged.wait(lock, [&] { return turn == side; });
  }

  // Lets the other side run until it hands back.
  void HandOver(Side from) {
    {
      const std::lock_guard lock(mutex);
      turn = from == Side::Test ? Side::Firmware : Side::Test;
    }
    turnChanged.notify_all();
    WaitForTurn(from);
  }

  std::mutex mutex;
  std::condition_variable turnChanged;
  Side turn = Side::Test;
};

Processor::Processor(Clock& clock, Events& events) : clock_(clock), events_(events) {
  clock_.onTick = [this] { PauseIfDone(); };
}

Processor::~Processor() { clock_.onTick = nullptr; }

void Processor::Load(std::function<void()> code) {
  if (state_ == RunState::Running) Fatal("the code that was started before has not returned");
  code_ = std::move(code);
  if (IsStopped()) {
    thread_ = nullptr;
    events_.RestoreTpl(TPL_APPLICATION);
  }
  state_ = RunState::Running;
}

bool Processor::RunUntil(const std::function<bool()>& condition, Duration limit) {
  if (IsOnFirmwareThread()) Fatal("firmware code cannot run the machine");
  if (condition()) return true;
  if (IsStopped()) return false;
  if (thread_ == nullptr) {
    thread_ = std::make_shared<Thread>();
    std::thread([this, thread = thread_] {
      thread->WaitForTurn(Thread::Side::Firmware);
      Execute();
    }).detach();
  }
  bool met = false;
  isDone_ = [&, end = clock_.Now() + limit] {
    met = condition();
    return met || clock_.Now() >= end;
  };
  thread_->HandOver(Thread::Side::Test);
  isDone_ = nullptr;
  return IsStopped() ? condition() : met;
}

void Processor::Reset(EFI_RESET_TYPE type) {
  resets_.push_back(type);
  Stop(RunState::Reset);
}

void Processor::Halt() {
  Stop(RunState::Halted);
  Fatal("the processor halts; start such code with Machine::Run or Machine::Start");
}

bool Processor::IsOnFirmwareThread() const {
  return thread_ != nullptr && thread_->turn == Thread::Side::Firmware;
}

void Processor::Stop(RunState state) {
  state_ = state;
  if (IsOnFirmwareThread()) thread_->HandOver(Thread::Side::Firmware);
}

void Processor::PauseIfDone() {
  // Taken away while it is asked, as a condition may itself move the clock.
  std::function<bool()> isDone = IsOnFirmwareThread() ? std::exchange(isDone_, nullptr) : nullptr;
  if (!isDone) return;
  if (isDone()) {
    thread_->HandOver(Thread::Side::Firmware);
  } else {
    isDone_ = std::move(isDone);
  }
}

void Processor::Execute() {
  for (;;) {
    if (const std::function<void()> code = std::exchange(code_, nullptr)) {
      code();
      state_ = RunState::Idle;
      PauseIfDone();
    } else {
      clock_.Tick();
    }
  }
}

}  // namespace sim

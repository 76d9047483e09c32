// The machine's time. It moves only while the firmware waits or polls, so every run is the same.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "tests/sim/interface.h"

namespace sim {

using namespace std::chrono_literals;
using Duration = std::chrono::nanoseconds;

class Clock : Pinned {
 public:
  // When it is due, and a serial number that keeps alarms of the same moment in order.
  using Alarm = std::pair<Duration, uint64_t>;

  // What one fruitless poll takes, and the longest that time runs without `onTick`.
  static constexpr Duration kTick = 1ms;
  static constexpr uint64_t kCounterRate = 3'000'000'000;

  // Since power-on.
  Duration Now() const { return now_; }
  int64_t Milliseconds() const { return now_ / 1ms; }

  // Moves time on, ringing the alarms on the way. Tests mostly want Machine::RunFor.
  void Advance(Duration span);
  void Tick() { Advance(kTick); }

  Alarm After(Duration delay, std::function<void()> action);
  void Cancel(const Alarm& alarm) { alarms_.erase(alarm); }

  // A read takes `counterStep` unless time has moved since the last one: a loop on the counter
  // ends, and a rate measured around a Stall is exact.
  uint64_t ReadCounter();
  // The screen changed. The next read of the counter takes `frameTime`, which keeps animations
  // down to a real machine's number of frames.
  void ChargeFrame() { frameDrawn_ = true; }

  Duration counterStep = 100us;
  Duration frameTime = 20ms;
  std::function<void()> onTick;

 private:
  Duration now_{};
  Duration lastCounterRead_{};
  bool frameDrawn_ = false;
  uint64_t alarmCount_ = 0;
  std::map<Alarm, std::function<void()>> alarms_;
};

}  // namespace sim

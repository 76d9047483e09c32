#include "tests/sim/core/clock.h"

#include <algorithm>

namespace sim {

void Clock::Advance(Duration span) {
  // An alarm's action may wait in its turn, so time can pass the end at any point of this loop.
  const Duration end = now_ + span;
  do {
    Duration next = std::min(end, now_ + kTick);
    if (!alarms_.empty()) next = std::min(next, alarms_.begin()->first.first);
    now_ = std::max(now_, next);
    if (!alarms_.empty() && alarms_.begin()->first.first <= now_) {
      alarms_.extract(alarms_.begin()).mapped()();
    }
    if (onTick) onTick();
  } while (now_ < end || (!alarms_.empty() && alarms_.begin()->first.first <= end));
}

Clock::Alarm Clock::After(Duration delay, std::function<void()> action) {
  const Alarm alarm{now_ + delay, ++alarmCount_};
  alarms_[alarm] = std::move(action);
  return alarm;
}

uint64_t Clock::ReadCounter() {
  if (std::exchange(frameDrawn_, false)) Advance(frameTime);
  if (now_ == lastCounterRead_) Advance(counterStep);
  lastCounterRead_ = now_;
  return now_.count() * (kCounterRate / (1s / 1ns));
}

}  // namespace sim

// The calendar clock and its wake-up alarm. It runs with the machine's time.
#pragma once

#include "platform/uefi/types.h"
#include "tests/sim/core/clock.h"

namespace sim {

class RealTimeClock : Pinned {
 public:
  // Starts at 2024-05-17 12:34:56.
  explicit RealTimeClock(const Clock& clock);

  EFI_TIME Now() const;
  void Set(const EFI_TIME& time);

  bool wakeupEnabled = false;
  EFI_TIME wakeupTime{.Year = 2024, .Month = 1, .Day = 1};
  bool broken = false;  // every service answers EFI_DEVICE_ERROR

  EFI_STATUS GetTime(EFI_TIME* time, void* capabilities) const;
  EFI_STATUS SetTime(const EFI_TIME* time);
  EFI_STATUS GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) const;
  EFI_STATUS SetWakeupTime(BOOLEAN enable, const EFI_TIME* time);

 private:
  const Clock& clock_;
  std::chrono::sys_seconds lastSet_;
  Duration lastSetAt_{};
};

}  // namespace sim

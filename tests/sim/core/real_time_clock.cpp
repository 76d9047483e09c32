#include "tests/sim/core/real_time_clock.h"

namespace sim {
namespace {

using namespace std::chrono;

constexpr int16_t kUnspecifiedTimeZone = 0x07FF;

year_month_day DateOf(const EFI_TIME& time) { return year(time.Year) / time.Month / time.Day; }

bool IsValid(const EFI_TIME* time) {
  return time != nullptr && time->Year >= 1900 && time->Year <= 9999 && DateOf(*time).ok() &&
         time->Hour < 24 && time->Minute < 60 && time->Second < 60 &&
         nanoseconds(time->Nanosecond) < 1s;
}

}  // namespace

RealTimeClock::RealTimeClock(const Clock& clock) : clock_(clock) {
  Set({.Year = 2024, .Month = 5, .Day = 17, .Hour = 12, .Minute = 34, .Second = 56});
}

EFI_TIME RealTimeClock::Now() const {
  const sys_seconds now = lastSet_ + floor<seconds>(clock_.Now() - lastSetAt_);
  const year_month_day date(floor<days>(now));
  const hh_mm_ss time(now - floor<days>(now));
  return {.Year = static_cast<uint16_t>(static_cast<int>(date.year())),
          .Month = static_cast<uint8_t>(static_cast<unsigned>(date.month())),
          .Day = static_cast<uint8_t>(static_cast<unsigned>(date.day())),
          .Hour = static_cast<uint8_t>(time.hours().count()),
          .Minute = static_cast<uint8_t>(time.minutes().count()),
          .Second = static_cast<uint8_t>(time.seconds().count()),
          .TimeZone = kUnspecifiedTimeZone};
}

void RealTimeClock::Set(const EFI_TIME& time) {
  lastSet_ =
      sys_days(DateOf(time)) + hours(time.Hour) + minutes(time.Minute) + seconds(time.Second);
  lastSetAt_ = clock_.Now();
}

EFI_STATUS RealTimeClock::GetTime(EFI_TIME* time, void* /*capabilities*/) const {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  if (broken) return EFI_DEVICE_ERROR;
  *time = Now();
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::SetTime(const EFI_TIME* time) {
  if (!IsValid(time)) return EFI_INVALID_PARAMETER;
  if (broken) return EFI_DEVICE_ERROR;
  Set(*time);
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) const {
  if (enabled == nullptr || pending == nullptr || time == nullptr) return EFI_INVALID_PARAMETER;
  if (broken) return EFI_DEVICE_ERROR;
  *enabled = wakeupEnabled;
  *pending = false;
  *time = wakeupTime;
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::SetWakeupTime(BOOLEAN enable, const EFI_TIME* time) {
  if (enable && !IsValid(time)) return EFI_INVALID_PARAMETER;
  if (broken) return EFI_DEVICE_ERROR;
  wakeupEnabled = enable != 0;
  if (wakeupEnabled) wakeupTime = *time;
  return EFI_SUCCESS;
}

}  // namespace sim

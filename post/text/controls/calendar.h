#pragma once

#include <string>

#include "platform/uefi/types.h"

// 0 for Sunday to 6 for Saturday.
unsigned GetDayOfWeek(const EFI_TIME& date);

// The weekday's name in the current language.
std::u16string GetWeekdayName(const EFI_TIME& date);

// The length of the date's month, by the Gregorian calendar.
unsigned GetDaysInMonth(const EFI_TIME& date);

// The next value in [first, last], round the ends.
constexpr unsigned StepAround(unsigned value, unsigned first, unsigned last, bool up) {
  if (up) return value >= last ? first : value + 1;
  return value <= first ? last : value - 1;
}

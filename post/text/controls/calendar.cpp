#include "post/text/controls/calendar.h"

#include "engine/base/hii_strings.h"

// Zeller's congruence, in which the year starts with March.
unsigned GetDayOfWeek(const EFI_TIME& date) {
  const bool early = date.Month <= 2;
  const unsigned month = early ? date.Month + 10 : date.Month - 2;
  const unsigned year = early ? date.Year - 1U : date.Year;
  const unsigned century = year / 100;
  const unsigned rest = year % 100;
  return (date.Day + (13 * month - 1) / 5 + rest + rest / 4 + century / 4 + 5 * century) % 7;
}

std::u16string GetWeekdayName(const EFI_TIME& date) {
  constexpr StringId kNames[] = {StringId::Sunday,    StringId::Monday,   StringId::Tuesday,
                                 StringId::Wednesday, StringId::Thursday, StringId::Friday,
                                 StringId::Saturday};
  return GetString(kNames[GetDayOfWeek(date)]);
}

unsigned GetDaysInMonth(const EFI_TIME& date) {
  const bool leap = date.Year % 4 == 0 && (date.Year % 100 != 0 || date.Year % 400 == 0);
  switch (date.Month) {
    case 2: return leap ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

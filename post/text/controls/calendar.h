#pragma once

#include <string>

#include "platform/uefi/types.h"

// 0 for Sunday to 6 for Saturday.
unsigned GetDayOfWeek(const EFI_TIME& date);

// The weekday's name in the current language.
std::u16string GetWeekdayName(const EFI_TIME& date);

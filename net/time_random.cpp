#include "net/time_random.h"

#include "platform/uefi/services.h"

uint32_t GetTimeRandom32() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  const uint32_t clock = (~uint32_t{now.Hour} << 24) | now.Day << 16 | now.Minute << 8 | now.Second;
  return clock ^ (now.Year << 7) ^ now.Nanosecond;
}

#include "gui/core/clock.h"

#include <algorithm>
#include <bit>

#include "platform/hw/hardware.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr size_t kCalibrationMicroseconds = 1000;
constexpr int kCalibrationRuns = 5;

// A remainder of this many bits can be multiplied by a billion without overflow.
constexpr int kRemainderBits = 34;

uint64_t TscToUnits(uint64_t ticks, uint64_t unitsPerSecond) {
  const uint64_t rate = GetTscRate();
  const uint64_t remainder = ticks % rate;
  const int shift = std::max(0, static_cast<int>(std::bit_width(remainder)) - kRemainderBits);
  return ticks / rate * unitsPerSecond + (remainder >> shift) * unitsPerSecond / (rate >> shift);
}

// An interrupted stall lasts too long, and every timer and animation would crawl ever after.
uint64_t TimeShortestStall() {
  uint64_t shortest = UINT64_MAX;
  for (int run = 0; run < kCalibrationRuns; ++run) {
    const uint64_t before = ReadTimeStampCounter();
    gBS->Stall(kCalibrationMicroseconds);
    shortest = std::min(shortest, ReadTimeStampCounter() - before);
  }
  return shortest;
}

}  // namespace

uint64_t GetTscRate() {
  static uint64_t rate = 0;
  if (rate == 0) rate = std::max<uint64_t>(TimeShortestStall(), 1) * kMillisecondsPerSecond;
  return rate;
}

uint64_t TscToMilliseconds(uint64_t ticks) { return TscToUnits(ticks, kMillisecondsPerSecond); }

uint64_t TscToNanoseconds(uint64_t ticks) { return TscToUnits(ticks, kNanosecondsPerSecond); }

uint64_t NowMilliseconds() { return TscToMilliseconds(ReadTimeStampCounter()); }

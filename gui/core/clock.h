#pragma once

#include <cstdint>

// Time-stamp-counter ticks per second, measured once over the shortest of a few stalls of one
// millisecond.
uint64_t GetTscRate();

uint64_t TscToMilliseconds(uint64_t ticks);
uint64_t TscToNanoseconds(uint64_t ticks);

// The toolkit's clock.
uint64_t NowMilliseconds();

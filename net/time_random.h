#pragma once

#include <cstdint>

// A number drawn from the clock, for query identifiers and magic numbers. It can be guessed, and
// may repeat within a second.
uint32_t GetTimeRandom32();

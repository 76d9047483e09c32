// A stopwatch for the screen, which the benchmarks switch on.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Logs "frame clock: a blend takes N ticks" for a plain source-over blend of 1024 x 768 pixels.
// Then, for all that is drawn between two looks at the keyboard:
// "frame clock: N pixels until tsc T, after input N at tsc T", where the inputs are counted.
EFI_STATUS StartFrameClock();

}  // namespace board

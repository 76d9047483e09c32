// The pointer protocol, fed with the reports of an absolute pointing device.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace board {

struct POINTER_REPORT {
  // Positions count this many steps across the movement area, in each direction.
  static constexpr uint32_t kRange = 0x8000;

  uint32_t x = kRange / 2;
  uint32_t y = kRange / 2;
  bool left = false;
  bool right = false;
  int8_t wheel = 0;  // positive is up
};

EFI_STATUS StartPointer();

// Queues a report. Each refresh of the protocol takes one, so that a slow reader misses no click.
// Callable up to TPL_NOTIFY.
void ReportPointer(const POINTER_REPORT& report);

void SetPointerPresent();

// For a device whose start failed, as when a search for it was refused: the pointer calls `start`
// again at its next refresh, and it may ask for this once more.
void RetryPointerDevice(EFI_STATUS (*start)());

}  // namespace board

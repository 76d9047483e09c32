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

// Queues a report of `device`, any address that stands for it while it is there. Each refresh of
// the protocol takes one, so that a slow reader misses no click. Callable up to TPL_NOTIFY.
void ReportPointer(const POINTER_REPORT& report, const void* device);

// Whether any pointing device is attached now.
void SetPointerPresent(bool present);

// A device that left cannot hold a button: releases any that its last report held, where the
// pointer is. What another device reported since stands, and so do the buttons that it holds.
void ReleasePointerButtons(const void* device);

// For the devices' side, which may come and go: the pointer calls `check` at each refresh, before
// it takes a report.
void WatchPointerDevices(void (*check)());

}  // namespace board

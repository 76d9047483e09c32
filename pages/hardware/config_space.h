#pragma once

#include <cstdint>

// A PCI function's configuration registers, in this board's memory window.
constexpr uint64_t ConfigSpace(uint64_t bus, uint64_t device, uint64_t function) {
  return 0xF8000000 + (bus << 20 | device << 15 | function << 12);
}

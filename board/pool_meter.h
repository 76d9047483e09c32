// For the benchmarks: logs each new peak of the pool, counted from the board's start.
#pragma once

#include "platform/runtime/buffer.h"
#include "platform/uefi/services.h"

namespace board {

inline constexpr size_t kMemoryMapRoom = 64 << 10;

// The pages of boot-services data, which hold the pool. `map` is room for the memory map.
inline uint64_t CountDataPages(Buffer& map) {
  size_t size = map.size();
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, map.As<EFI_MEMORY_DESCRIPTOR>().data(), &key, &stride, &version);
  uint64_t pages = 0;
  for (size_t at = 0; at < size; at += stride) {
    const auto* range = reinterpret_cast<const EFI_MEMORY_DESCRIPTOR*>(map.data() + at);
    if (range->Type == EfiBootServicesData) pages += range->NumberOfPages;
  }
  return pages;
}

EFI_STATUS StartPoolMeter();

}  // namespace board

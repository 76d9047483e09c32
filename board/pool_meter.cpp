/*
 * Puts a wrapper in the place of the boot services' AllocatePool. It passes each request on, then
 * recounts the data pages after a large one and logs a count above the last peak.
 */
#include "board/pool_meter.h"

#include <utility>

#include "board/debug_log.h"

namespace board {
namespace {

// Smaller blocks are counted along with the next large one.
constexpr size_t kLargeBlock = 4096;

decltype(EFI_BOOT_SERVICES::AllocatePool) gAllocatePool;
Buffer gMemoryMap;
uint64_t gPagesAtStart = 0;
uint64_t gPeakPages = 0;

EFI_STATUS AllocateAndMeasure(EFI_MEMORY_TYPE type, size_t size, void** block) {
  const EFI_STATUS status = gAllocatePool(type, size, block);
  const uint64_t pages = size >= kLargeBlock ? CountDataPages(gMemoryMap) : 0;
  if (pages > gPeakPages) {
    gPeakPages = pages;
    Log("pool meter: %lu pages", pages - gPagesAtStart);
  }
  return status;
}

}  // namespace

EFI_STATUS StartPoolMeter() {
  gMemoryMap = Buffer::Allocate(kMemoryMapRoom);
  if (!gMemoryMap) return EFI_OUT_OF_RESOURCES;
  gPagesAtStart = gPeakPages = CountDataPages(gMemoryMap);
  gAllocatePool = std::exchange(gBS->AllocatePool, AllocateAndMeasure);
  // The table's header carries a checksum over the whole table, which the new pointer has made
  // stale.
  UpdateTableCrc(gBS->Hdr);
  return EFI_SUCCESS;
}

}  // namespace board

// Pool and page memory. Each block is a heap block of its own, so AddressSanitizer guards it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/system_table.h"
#include "tests/sim/interface.h"

namespace sim {

class Pool : Pinned {
 public:
  ~Pool();

  size_t LiveBlocks() const { return blocks_.size(); }
  // A point in time, which is also the number of allocations asked for so far.
  size_t Mark() const { return requests_; }
  // The sizes of the blocks allocated after `mark` and not yet freed.
  std::vector<size_t> LeakedSince(size_t mark) const;
  // The same blocks but those `kept`, one a line in the order they were asked for: the size, the
  // number of the allocation, and under AddressSanitizer the calls that asked for it. Empty when
  // there are none.
  std::string DescribeLeaksSince(size_t mark, const std::set<const void*>& kept = {}) const;

  // Lets `successes` more allocations through, then refuses `failures` of them.
  void FailAfter(size_t successes, size_t failures = SIZE_MAX);
  void FailLargerThan(size_t size) { largestBlock_ = size; }
  // Refuses the next allocation of exactly that size, such as the copy of a known variable.
  void FailNextOfSize(size_t size) { failingSize_ = size; }

  // A block for the caller of a service to free; null when the allocation is refused.
  void* Copy(ByteView contents);
  // The same, into a service's out parameter.
  template <typename T>
  EFI_STATUS Give(ByteView contents, T** out) {
    *out = static_cast<T*>(Copy(contents));
    return *out != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }

  EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** block);
  EFI_STATUS FreePool(void* block);
  EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages,
                           EFI_PHYSICAL_ADDRESS* address);
  EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages);

 private:
  static constexpr size_t kInstalledMemory = 512 << 20;

  struct Block {
    size_t size;
    EFI_MEMORY_TYPE type;
    size_t request;
    bool pages;
  };

  void* Allocate(EFI_MEMORY_TYPE type, size_t size, bool pages);
  void Free(void* block, bool pages);

  std::map<const void*, Block> blocks_;
  size_t requests_ = 0;
  size_t firstFailure_ = 0;
  size_t failuresLeft_ = 0;
  size_t largestBlock_ = kInstalledMemory;
  size_t failingSize_ = 0;
};

}  // namespace sim

#include "tests/sim/core/pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/sim/fatal.h"

namespace sim {
namespace {

constexpr size_t kPageSize = 4096;
constexpr uint8_t kFreshByte = 0xAF;  // so that nothing relies on new memory being zero

}  // namespace

Pool::~Pool() {
  for (const auto& [address, block] : blocks_) std::free(const_cast<void*>(address));
}

std::vector<size_t> Pool::LeakedSince(size_t mark) const {
  std::vector<size_t> sizes;
  for (const auto& [address, block] : blocks_) {
    if (block.request >= mark) sizes.push_back(block.size);
  }
  return sizes;
}

void Pool::FailAfter(size_t successes, size_t failures) {
  firstFailure_ = requests_ + successes;
  failuresLeft_ = failures;
}

void* Pool::Copy(ByteView contents) {
  void* block = Allocate(EfiBootServicesData, contents.size(), false);
  if (block != nullptr) std::ranges::copy(contents, static_cast<uint8_t*>(block));
  return block;
}

EFI_STATUS Pool::AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** block) {
  if (block == nullptr || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  *block = Allocate(type, size, false);
  return *block != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS Pool::FreePool(void* block) {
  if (block == nullptr) return EFI_INVALID_PARAMETER;
  Free(block, false);
  return EFI_SUCCESS;
}

// The host decides where pages lie, so an upper limit is not kept and a fixed address is refused.
EFI_STATUS Pool::AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages,
                               EFI_PHYSICAL_ADDRESS* address) {
  if (address == nullptr) return EFI_INVALID_PARAMETER;
  if (how == AllocateAddress) return EFI_NOT_FOUND;
  if (pages > kInstalledMemory / kPageSize) return EFI_OUT_OF_RESOURCES;
  void* block = Allocate(type, pages * kPageSize, true);
  if (block == nullptr) return EFI_OUT_OF_RESOURCES;
  *address = reinterpret_cast<uintptr_t>(block);
  return EFI_SUCCESS;
}

EFI_STATUS Pool::FreePages(EFI_PHYSICAL_ADDRESS address, size_t /*pages*/) {
  Free(reinterpret_cast<void*>(address), true);  // NOLINT(performance-no-int-to-ptr)
  return EFI_SUCCESS;
}

void* Pool::Allocate(EFI_MEMORY_TYPE type, size_t size, bool pages) {
  const size_t request = requests_++;
  const bool failing = failuresLeft_ > 0 && request >= firstFailure_;
  if (failing) --failuresLeft_;
  if (failing || size > largestBlock_) return nullptr;
  void* block = pages ? std::aligned_alloc(kPageSize, size) : std::malloc(size);
  std::memset(block, kFreshByte, size);
  blocks_[block] = {size, type, request, pages};
  return block;
}

void Pool::Free(void* block, bool pages) {
  const auto found = blocks_.find(block);
  if (found == blocks_.end() || found->second.pages != pages) {
    Fatal("freeing a block that the firmware did not allocate, or freeing it twice");
  }
  blocks_.erase(found);
  std::free(block);
}

}  // namespace sim

#include "tests/sim/core/pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tests/sim/fatal.h"

// AddressSanitizer keeps the stack of every allocation that is still live; without it, where a
// block came from is not known.
extern "C" [[gnu::weak]] size_t __asan_get_alloc_stack(void* address, void** trace, size_t size,
                                                       int* thread);  // NOLINT
extern "C" [[gnu::weak]] void __sanitizer_symbolize_pc(void* pc, const char* format, char* text,
                                                       size_t size);  // NOLINT

namespace sim {
namespace {

constexpr size_t kPageSize = 4096;
constexpr uint8_t kFreshByte = 0xAF;  // so that nothing relies on new memory being zero
constexpr size_t kShownCallers = 8;

// The callers of a block, from the one that asked the firmware for it outwards, one a line.
std::string CallersOf(const void* block) {
  if (__asan_get_alloc_stack == nullptr || __sanitizer_symbolize_pc == nullptr) return {};
  void* trace[64] = {};
  int thread = 0;
  const size_t depth =
      __asan_get_alloc_stack(const_cast<void*>(block), trace, std::size(trace), &thread);
  std::string callers;
  size_t shown = 0;
  for (size_t i = 0; i < depth && shown < kShownCallers; ++i) {
    char frame[512] = {};
    __sanitizer_symbolize_pc(trace[i], "%f %L", frame, sizeof(frame));
    // The C library's allocator and the firmware's own frames say nothing of the caller.
    const std::string_view text = frame;
    const bool ours = text.find("/tests/sim/") != text.npos || text.find("sanitizer") != text.npos;
    if (shown == 0 && ours) continue;
    callers.append("      ").append(text).append("\n");
    ++shown;
  }
  return callers;
}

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

std::string Pool::DescribeLeaksSince(size_t mark, const std::set<const void*>& kept) const {
  std::map<size_t, std::pair<const void*, size_t>> byRequest;
  for (const auto& [address, block] : blocks_) {
    if (block.request >= mark && !kept.contains(address))
      byRequest[block.request] = {address, block.size};
  }
  std::string text;
  for (const auto& [request, block] : byRequest) {
    const auto& [address, size] = block;
    text.append("  ").append(std::to_string(size)).append(" bytes, allocation ");
    text.append(std::to_string(request)).append("\n").append(CallersOf(address));
  }
  return text;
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
  const bool ofFailingSize = failingSize_ != 0 && size == failingSize_;
  if (ofFailingSize) failingSize_ = 0;
  if (failing || ofFailingSize || size > largestBlock_) return nullptr;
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

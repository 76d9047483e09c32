#include "platform/runtime/heap.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "platform/runtime/buffer.h"
#include "platform/uefi/events.h"

namespace {

constexpr size_t kAlignment = 16;
constexpr size_t kChunkSize = 64 * 1024;
constexpr uint32_t kLiveMark = 0x50414548;  // "HEAP"

// Size classes go in steps of kAlignment up to the largest small block, then double. The doubling
// ones serve only large blocks that had to come from the reserve.
constexpr size_t kLargestSmallBlock = 512;
constexpr size_t kSmallClasses = kLargestSmallBlock / kAlignment;

size_t ClassOf(size_t size) {
  if (size <= kLargestSmallBlock) return (size - 1) / kAlignment;
  return kSmallClasses + std::bit_width((size - 1) / (2 * kLargestSmallBlock));
}

size_t CapacityOf(size_t sizeClass) {
  if (sizeClass < kSmallClasses) return (sizeClass + 1) * kAlignment;
  return 2 * kLargestSmallBlock << (sizeClass - kSmallClasses);
}

size_t PaddingAt(const uint8_t* address) {
  return -reinterpret_cast<uintptr_t>(address) % kAlignment;
}

}  // namespace

struct alignas(kAlignment) Heap::Header {
  size_t capacity;
  uint32_t mark;
  bool ownPoolBlock;
  uint8_t padding;  // from the start of that pool block
};

void* Heap::Region::Take(size_t size) {
  if (size > left) return nullptr;
  left -= size;
  return std::exchange(next, next + size);
}

bool Heap::Start(size_t reserveSize) { return AddRegion(reserve_, reserveSize); }

void Heap::Stop() {
  while (poolRegions_) gBS->FreePool(std::exchange(poolRegions_, poolRegions_->next));
  *this = {};
}

bool Heap::AddRegion(Region& region, size_t size) {
  auto* pool = static_cast<uint8_t*>(AllocBsPool(sizeof(Link) + kAlignment + size));
  if (!pool) return false;
  poolRegions_ = new (pool) Link{poolRegions_};
  uint8_t* start = pool + sizeof(Link);
  region = {start + PaddingAt(start), size};
  return true;
}

void* Heap::Allocate(size_t size, Need need) {
  if (size <= kLargestSmallBlock) return AllocateFromClass(std::max<size_t>(size, 1), need);
  void* block = AllocateFromPool(size);
  return block || need == Need::Optional ? block : AllocateFromClass(size, need);
}

void* Heap::AllocateFromPool(size_t size) {
  constexpr size_t kOverhead = sizeof(Header) + kAlignment;
  if (size > SIZE_MAX - kOverhead) return nullptr;
  auto* pool = static_cast<uint8_t*>(AllocBsPool(size + kOverhead));
  if (!pool) return nullptr;
  const auto padding = static_cast<uint8_t>(PaddingAt(pool));
  return new (pool + padding) Header{size, kLiveMark, true, padding} + 1;
}

void* Heap::AllocateFromClass(size_t size, Need need) {
  const size_t sizeClass = ClassOf(size);
  if (sizeClass >= kSizeClasses) return nullptr;
  const size_t capacity = CapacityOf(sizeClass);
  const size_t total = sizeof(Header) + capacity;

  const ScopedRaisedTpl lock(TPL_NOTIFY);
  void* place = nullptr;
  if (Link*& first = freeBlocks_[sizeClass]) {
    place = reinterpret_cast<Header*>(std::exchange(first, first->next)) - 1;
  } else if (sizeClass < kSmallClasses && (total <= chunk_.left || AddRegion(chunk_, kChunkSize))) {
    place = chunk_.Take(total);
  } else if (need == Need::Essential) {
    place = reserve_.Take(total);
  }
  return place ? new (place) Header{capacity, kLiveMark, false, 0} + 1 : nullptr;
}

Heap::Header* Heap::HeaderOf(void* block) {
  if (!block || PaddingAt(static_cast<uint8_t*>(block)) != 0) return nullptr;
  Header* header = static_cast<Header*>(block) - 1;
  return header->mark == kLiveMark ? header : nullptr;
}

bool Heap::Free(void* block) {
  Header* header = HeaderOf(block);
  if (!header) return false;
  header->mark = 0;
  if (header->ownPoolBlock) {
    gBS->FreePool(reinterpret_cast<uint8_t*>(header) - header->padding);
    return true;
  }
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  Link*& first = freeBlocks_[ClassOf(header->capacity)];
  first = new (block) Link{first};
  return true;
}

void* Heap::Malloc(size_t size, int& error) {
  void* block = size != 0 ? Allocate(size, Need::Optional) : nullptr;
  if (!block) error = size != 0 ? ENOMEM : EINVAL;
  return block;
}

void* Heap::Calloc(size_t count, size_t size, int& error) {
  size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) total = SIZE_MAX;
  void* block = Malloc(total, error);
  return block ? std::memset(block, 0, total) : nullptr;
}

void* Heap::Realloc(void* block, size_t size, int& error) {
  if (!block) return Malloc(size, error);
  const Header* header = HeaderOf(block);
  if (!header) {
    error = EFAULT;
    return nullptr;
  }
  if (size != 0 && size <= header->capacity) return block;
  void* moved = Malloc(size, error);
  if (moved) std::memcpy(moved, block, header->capacity);
  if (moved || size == 0) Free(block);
  return moved;
}

// The allocator behind `new` and malloc in the firmware images.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Small blocks are cut from chunks of pool and recycled by size, which is much quicker than the
// firmware's own allocator; large ones are pool blocks of their own. All are 16-byte aligned.
// Usable up to TPL_NOTIFY.
class Heap {
 public:
  // An essential allocation, whose caller cannot handle failure, may draw on the reserve.
  enum class Need { Optional, Essential };

  // Sets the reserve aside. False when the pool cannot even give that.
  bool Start(size_t reserveSize);
  // Gives the chunks and the reserve back to the pool, whatever is still allocated from them.
  void Stop();

  void* Allocate(size_t size, Need need);
  // False, with nothing done, for a block that is not a live one of this heap.
  bool Free(void* block);

  // The C library's calls. They report through `error`, as errno: ENOMEM, EINVAL for a size of 0,
  // EFAULT for a foreign block.
  void* Malloc(size_t size, int& error);
  void* Calloc(size_t count, size_t size, int& error);
  void* Realloc(void* block, size_t size, int& error);

 private:
  struct Header;
  struct Link {
    Link* next;
  };
  struct Region {
    uint8_t* next = nullptr;
    size_t left = 0;

    void* Take(size_t size);
  };

  static constexpr size_t kSizeClasses = 48;

  static Header* HeaderOf(void* block);
  bool AddRegion(Region& region, size_t size);
  void* AllocateFromPool(size_t size);
  void* AllocateFromClass(size_t size, Need need);

  std::array<Link*, kSizeClasses> freeBlocks_{};
  Link* poolRegions_ = nullptr;
  Region chunk_;
  Region reserve_;
};

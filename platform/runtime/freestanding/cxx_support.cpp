// The few out-of-line functions that the header-only C++ library calls.
#include <cstdlib>
#include <new>

#include "platform/runtime/freestanding/image_start.h"

void* operator new(size_t size) {
  void* block = gHeap.Allocate(size, Heap::Need::Essential);
  if (!block) Panic("out of memory");
  return block;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return gHeap.Allocate(size, Heap::Need::Optional);
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}

void operator delete(void* block) noexcept { gHeap.Free(block); }
void operator delete(void* block, size_t) noexcept { gHeap.Free(block); }
void operator delete[](void* block) noexcept { gHeap.Free(block); }
void operator delete[](void* block, size_t) noexcept { gHeap.Free(block); }

extern "C" void __cxa_pure_virtual() { Panic("pure virtual call"); }

// Each of these marks a fault in our own code.
namespace std {

const nothrow_t nothrow{};

void terminate() noexcept { Panic("terminate"); }
void __throw_bad_alloc() { Panic("out of memory"); }
void __throw_bad_array_new_length() { Panic("array too long"); }
void __throw_bad_function_call() { Panic("call of an empty function"); }
void __throw_length_error(const char* what) { Panic(what); }
void __throw_logic_error(const char* what) { Panic(what); }
void __throw_out_of_range(const char* what) { Panic(what); }
void __throw_out_of_range_fmt(const char* what, ...) { Panic(what); }

}  // namespace std

// The rest of the C library that FreeType, libpng, zlib and the mathematics functions call.
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/runtime/freestanding/image_start.h"

namespace {

int gErrorNumber;

}  // namespace

extern "C" {

int* _errno() { return &gErrorNumber; }

void* malloc(size_t size) { return gHeap.Malloc(size, gErrorNumber); }
void* calloc(size_t count, size_t size) { return gHeap.Calloc(count, size, gErrorNumber); }
void* realloc(void* block, size_t size) { return gHeap.Realloc(block, size, gErrorNumber); }

void free(void* block) {
  if (block && !gHeap.Free(block)) gErrorNumber = EFAULT;
}

void abort() { Panic("abort"); }

// Shell sort: the font engine sorts only short tables.
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  const auto item = [=](size_t index) { return static_cast<uint8_t*>(base) + index * size; };
  for (size_t gap = count / 2; gap > 0; gap /= 2) {
    for (size_t next = gap; next < count; ++next) {
      for (size_t i = next; i >= gap && compare(item(i - gap), item(i)) > 0; i -= gap) {
        std::swap_ranges(item(i), item(i) + size, item(i - gap));
      }
    }
  }
}

// A domain or range error of the mathematics functions, which have already set errno.
void __mingw_raise_matherr(int, const char*, double, double, double) {}

}  // extern "C"

// setjmp and longjmp without unwinding. The 256-byte jmp_buf takes the registers that the calling
// convention preserves, then the stack pointer and the return address.
asm(R"(
  .macro for_each_preserved_register move
  .set offset, 0
  .irp register, xmm6, xmm7, xmm8, xmm9, xmm10, xmm11, xmm12, xmm13, xmm14, xmm15
  \move movups, \register
  .set offset, offset + 16
  .endr
  .irp register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
  \move movq, \register
  .set offset, offset + 8
  .endr
  .endm
  .macro save instruction, register
  \instruction %\register, offset(%rcx)
  .endm
  .macro restore instruction, register
  \instruction offset(%rcx), %\register
  .endm

  .text
  .globl _setjmp, longjmp, __imp_longjmp
_setjmp:
  for_each_preserved_register save
  popq %rdx
  movq %rsp, offset(%rcx)
  movq %rdx, offset + 8(%rcx)
  xorl %eax, %eax
  jmp *%rdx

longjmp:
  for_each_preserved_register restore
  movq offset(%rcx), %rsp
  movl $1, %eax
  testl %edx, %edx
  cmovnel %edx, %eax
  jmp *offset + 8(%rcx)

  .section .rdata, "dr"
  .balign 8
__imp_longjmp:
  .quad longjmp
  .text
)");

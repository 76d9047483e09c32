// Exercises the freestanding C and C++ runtime, which no native test links.
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <numeric>

#include "platform/runtime/buffer.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/services.h"
#include "tests/system/probes/probe.h"

namespace {

const std::string gConstructed(40, 'c');

// Hides a value from the optimiser, so that the library's own function is called.
template <typename T>
T Opaque(T value) {
  const volatile T copy = value;
  return copy;
}

bool MovesEveryOverlap() {
  constexpr size_t kSpan = 12;
  for (size_t trial = 0; trial < kSpan * kSpan * 80; ++trial) {
    const size_t from = trial % kSpan, to = trial / kSpan % kSpan, size = trial / kSpan / kSpan;
    std::array<uint8_t, 96> bytes;
    std::iota(bytes.begin(), bytes.end(), 0);
    std::memmove(&bytes[to], &bytes[from], Opaque(size));
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != (i >= to && i < to + size ? i - to + from : i)) return false;
    }
  }
  return true;
}

bool ComparesText() {
  const char* text = Opaque("abcdefgh\x01z-abc");
  return std::memcmp(text, "abcdefgh\xFF", Opaque(9)) < 0 && std::strcmp(text, "abc") > 0 &&
         std::strstr(text, "z-") == text + 9 && !std::strstr(text, "abcx") &&
         std::strrchr(text, 'a') == text + 11;
}

bool Sorts() {
  std::array values{5, 3, 9, 1, 5, 0, 7};
  std::qsort(values.data(), values.size(), sizeof(int), [](const void* a, const void* b) {
    return *static_cast<const int*>(a) - *static_cast<const int*>(b);
  });
  return values == std::array{0, 1, 3, 5, 5, 7, 9};
}

[[gnu::noipa]] bool JumpsBack() {
  static std::jmp_buf place;
  if (setjmp(place) == 0) {
    asm volatile("xor %%ebx, %%ebx; pxor %%xmm6, %%xmm6" : : : "rbx", "xmm6");
    std::longjmp(place, 0);
  }
  return true;
}

bool Calculates() {
  return std::abs(std::sin(Opaque(0.5)) - 0.479425538) < 1e-8 &&
         std::pow(Opaque(2.0), 10) == 1024 && std::floor(Opaque(-1.5)) == -2;
}

bool SurvivesAnEmptyPool() {
  const auto allocatePool = std::exchange(
      gBS->AllocatePool, [](EFI_MEMORY_TYPE, size_t, void**) { return EFI_OUT_OF_RESOURCES; });
  const std::vector<std::string> texts(2000, gConstructed);
  const bool mallocFailed = Opaque(std::malloc(100'000)) == nullptr && errno == ENOMEM;
  gBS->AllocatePool = allocatePool;
  return mallocFailed && texts.back().size() == 40;
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  DebugPrint("runtime: move %u text %u sort %u jump %u maths %u reserve %u\n", MovesEveryOverlap(),
             ComparesText(), Sorts(), JumpsBack(), Calculates(), SurvivesAnEmptyPool());
  return EFI_SUCCESS;
}

#include "tests/sim/core/secret_watch.h"

#include <cstring>

#include "tests/sim/fatal.h"

// NOLINTBEGIN: AddressSanitizer's allocator interface, for which GCC ships no header.
extern "C" {
[[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                            void (*)(const volatile void*));
[[gnu::weak]] int __sanitizer_get_ownership(const volatile void*);
[[gnu::weak]] size_t __sanitizer_get_allocated_size(const volatile void*);
}
// NOLINTEND

namespace sim {
namespace {

SecretWatch* gWatch = nullptr;

}  // namespace

SecretWatch::SecretWatch(std::u16string_view secret)
    : wide_(Pack(secret)), narrow_(secret.begin(), secret.end()) {
  if (__sanitizer_install_malloc_and_free_hooks == nullptr)
    Fatal("SecretWatch needs AddressSanitizer");
  [[maybe_unused]] static const int kHooked =
      __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) {}, InspectBlock);
  gWatch = this;
}

SecretWatch::~SecretWatch() { gWatch = nullptr; }

void SecretWatch::InspectBlock(const volatile void* block) {
  if (gWatch == nullptr || __sanitizer_get_ownership(block) == 0) return;
  const size_t size = __sanitizer_get_allocated_size(block);
  const auto holds = [&](const Bytes& secret) {
    return memmem(const_cast<const void*>(block), size, secret.data(), secret.size()) != nullptr;
  };
  if (holds(gWatch->wide_) || holds(gWatch->narrow_)) ++gWatch->freedCopies_;
}

}  // namespace sim

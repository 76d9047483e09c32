#pragma once

#include <cstddef>
#include <string_view>

#include "tests/sim/bytes.h"
#include "tests/sim/interface.h"

namespace sim {

// While it lives, counts the pool and heap blocks that are freed with the secret still in them, as
// UTF-16 or as ASCII. The test's own copies count too, so it should pass literals. One at a time.
class SecretWatch : Pinned {
 public:
  explicit SecretWatch(std::u16string_view secret);
  ~SecretWatch();

  size_t FreedCopies() const { return freedCopies_; }

 private:
  static void InspectBlock(const volatile void* block);

  Bytes wide_;
  Bytes narrow_;
  size_t freedCopies_ = 0;
};

}  // namespace sim

// An input may leave nothing in the firmware's pool: a parser that loses a block would otherwise
// only make the fuzzer's memory grow. What a target keeps from one input to the next is allocated
// before the watch begins, or freed before it ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/sim/machine.h"

class PoolWatch {
 public:
  PoolWatch() : mark_(pool_.Mark()) {}
  PoolWatch(const PoolWatch&) = delete;
  PoolWatch& operator=(const PoolWatch&) = delete;

  // Ends the run with the blocks named, so that the input is kept as a crash.
  ~PoolWatch() {
    const std::string left = pool_.DescribeLeaksSince(mark_);
    if (left.empty()) return;
    std::fprintf(stderr, "The input left these blocks in the pool:\n%s", left.c_str());
    std::abort();
  }

 private:
  sim::Pool& pool_ = sim::Machine::Lasting().pool;
  size_t mark_;
};

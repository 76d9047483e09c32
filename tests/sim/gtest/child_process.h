#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>

#include "tests/sim/bytes.h"
#include "tests/sim/interface.h"

namespace sim {

// Runs a function in a forked copy of this process.
class ChildProcess : Pinned {
 public:
  // `work` tells whether it succeeded, and may write results for the parent.
  explicit ChildProcess(const std::function<bool(std::FILE* results)>& work);
  ~ChildProcess();

  bool HasEnded() const;
  // False for a failure, a crash or a hang.
  bool Wait();
  Bytes Results();

 private:
  std::FILE* results_;
  pid_t id_ = 0;
};

// Ends this process without destroying globals, which a firmware never does either. Under the
// leak checker it fails when a heap block has been lost.
[[noreturn]] void ExitProcess(bool success);

}  // namespace sim

/*
 * Reports a problem on stderr after flushing stdout, adds a stack trace if the sanitizer runtime
 * is linked in, and aborts.
 */
#include "tests/sim/fatal.h"

#include <cstdio>
#include <cstdlib>

extern "C" [[gnu::weak]] void __sanitizer_print_stack_trace();  // NOLINT

namespace sim {

void Fatal(std::string_view problem) {
  std::fflush(stdout);
  std::fprintf(stderr, "simulated firmware: %.*s\n", static_cast<int>(problem.size()),
               problem.data());
  if (__sanitizer_print_stack_trace != nullptr) __sanitizer_print_stack_trace();
  std::abort();
}

}  // namespace sim

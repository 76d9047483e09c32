#include "tests/sim/gtest/child_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "tests/sim/fatal.h"

extern "C" [[gnu::weak]] int __lsan_do_recoverable_leak_check();  // NOLINT

namespace sim {
namespace {

constexpr unsigned kSecondsOfAHang = 300;

}  // namespace

ChildProcess::ChildProcess(const std::function<bool(std::FILE*)>& work) : results_(std::tmpfile()) {
  std::fflush(nullptr);
  id_ = fork();
  if (results_ == nullptr || id_ < 0) Fatal("cannot start a process");
  if (id_ != 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::signal(SIGALRM, [](int) { Fatal("the test hangs"); });
  alarm(kSecondsOfAHang);
  ExitProcess(work(results_));
}

ChildProcess::~ChildProcess() { std::fclose(results_); }

bool ChildProcess::HasEnded() const {
  siginfo_t info{};
  return waitid(P_PID, id_, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

bool ChildProcess::Wait() {
  int status = 0;
  const bool ended = waitpid(id_, &status, 0) == id_;
  // A copy that came back is progress, so a process that waits for one copy after another (a long
  // run of random visits) hangs only when no copy comes back for that long.
  if (alarm(0) != 0) alarm(kSecondsOfAHang);
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

Bytes ChildProcess::Results() {
  std::fseek(results_, 0, SEEK_END);
  Bytes results(std::ftell(results_));
  std::rewind(results_);
  if (!results.empty()) results.resize(std::fread(results.data(), 1, results.size(), results_));
  return results;
}

void ExitProcess(bool success) {
  std::fflush(nullptr);
  // _exit skips the leak check that a normal exit would run, so it runs here: a heap block that
  // nothing points to any more fails the process, and the report names who allocated it.
  if (__lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0) {
    success = false;
  }
  _exit(success ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace sim

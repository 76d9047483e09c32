// The main function of every test program. Each test runs in a process of its own, several at a
// time, and only a failed one shows its output. A filter that selects one test runs it in this
// process, where a debugger can follow it.
#include <fnmatch.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <list>
#include <sstream>
#include <thread>

#include "tests/sim/gtest/child_process.h"

namespace {

using std::chrono::steady_clock;

// The patterns are separated by colons. An empty list matches nothing, so a filter without a
// negative part excludes no test.
bool MatchesAny(const std::string& patterns, const std::string& name) {
  std::istringstream list(patterns);
  for (std::string pattern; std::getline(list, pattern, ':');) {
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

// Splits the filter at its first dash: "A.*:B.*-A.Slow" wants "A.*:B.*" without "A.Slow", and
// "-A.Slow" wants everything else.
std::vector<std::string> SelectTests(const std::string& filter) {
  const size_t dash = filter.find('-');
  const std::string wanted = dash == 0 ? "*" : filter.substr(0, dash);
  const std::string unwanted = dash == std::string::npos ? "" : filter.substr(dash + 1);
  const testing::UnitTest& program = *testing::UnitTest::GetInstance();
  std::vector<std::string> names;
  for (int i = 0; i < program.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *program.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string name = std::string(suite.name()) + '.' + suite.GetTestInfo(j)->name();
      if (MatchesAny(wanted, name) && !MatchesAny(unwanted, name)) names.push_back(name);
    }
  }
  return names;
}

class TestProcess {
 public:
  // The function runs in the child while child_ is being constructed, so the reference to the name
  // is still valid. Both output streams go to the results file, and the narrowed filter changes
  // only the child's copy of the flag.
  explicit TestProcess(const std::string& name)
      : name_(name), child_([&name](std::FILE* output) {
          dup2(fileno(output), STDOUT_FILENO);
          dup2(fileno(output), STDERR_FILENO);
          GTEST_FLAG_SET(filter, name);
          return RUN_ALL_TESTS() == 0;
        }) {}

  // Once the test has ended, prints the outcome, notes a failure and returns true.
  bool Collect(std::vector<std::string>& failed) {
    // HasEnded neither blocks nor reaps the child, so Wait can still fetch its status, and then
    // returns at once.
    if (!child_.HasEnded()) return false;
    const bool passed = child_.Wait();
    if (!passed) {
      const sim::Bytes output = child_.Results();
      std::cout << std::string(output.begin(), output.end());
      failed.push_back(name_);
    }
    const auto time = (steady_clock::now() - start_) / std::chrono::milliseconds(1);
    std::cout << (passed ? "[       OK ] " : "[  FAILED  ] ") << name_ << " (" << time << " ms)\n";
    return true;
  }

 private:
  std::string name_;
  // Members are initialized in the order of their declaration, so the clock starts before child_
  // forks.
  steady_clock::time_point start_ = steady_clock::now();
  sim::ChildProcess child_;
};

bool RunEachInItsOwnProcess(const std::vector<std::string>& names) {
  // The concurrency may be reported as 0, and half of 1 is 0 too, so the maximum keeps at least
  // one job. With 16 threads there are 8.
  const size_t jobs = std::max(1U, std::thread::hardware_concurrency() / 2);
  // A list constructs each process in place and removes one without moving the others.
  std::list<TestProcess> running;
  std::vector<std::string> failed;
  for (auto next = names.begin(); next != names.end() || !running.empty();) {
    while (next != names.end() && running.size() < jobs) running.emplace_back(*next++);
    // Without the pause, this polling loop would keep a processor busy that the tests could use.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    running.remove_if([&failed](TestProcess& test) { return test.Collect(failed); });
  }
  std::cout << "[==========] " << names.size() - failed.size() << " of " << names.size()
            << " tests passed.\n";
  for (const std::string& name : failed) std::cout << "[  FAILED  ] " << name << '\n';
  return failed.empty();
}

}  // namespace

int main(int argc, char** argv) {
  GTEST_FLAG_SET(brief, true);
  testing::InitGoogleMock(&argc, argv);
  // This needs InitGoogleMock to have run, since that parses the filter from the command line.
  const std::vector<std::string> names = SelectTests(GTEST_FLAG_GET(filter));
  const bool runsHere = names.size() <= 1 || GTEST_FLAG_GET(list_tests);
  sim::ExitProcess(runsHere ? RUN_ALL_TESTS() == 0 : RunEachInItsOwnProcess(names));
}

/*
 * Gives a test its machine, prints that machine's state after a failure, and carries persistent
 * state over from a boot run in a child process.
 */
#include "tests/sim/fixture.h"

#include <algorithm>
#include <iostream>

#include "tests/sim/fatal.h"
#include "tests/sim/gtest/child_process.h"

namespace sim {

FirmwareTest::FirmwareTest(MachineOptions options) : machine(*new Machine(options)) {}

void FirmwareTest::TearDown() {
  if (!HasFailure()) return;
  constexpr size_t kShownLog = 1000;
  std::string screen = machine.console.Text();
  // A blank screen is nothing but line feeds, so it becomes empty here and is not printed.
  screen.erase(screen.find_last_not_of('\n') + 1);
  const std::string& log = machine.hardware.debugLog;
  if (!screen.empty()) std::cout << "Text console:\n" << screen << '\n';
  if (!log.empty())
    std::cout << "Debug log:\n" << log.substr(log.size() - std::min(log.size(), kShownLog)) << '\n';
  if (!machine.display.updates.empty())
    std::cout << "Display: " << SaveScreenshot("failed") << '\n';
}

void FirmwareTest::InEarlierBoot(const std::function<void()>& boot) {
  if (machine.processor.HasRun()) Fatal("InEarlierBoot must come before the machine runs");
  ChildProcess child([&](std::FILE* results) {
    boot();
    // The child leaves through ExitProcess and never gets to GoogleTest's own TearDown, so the
    // failure output is produced here.
    FirmwareTest::TearDown();
    const Bytes kept = Pack(machine.hardware.cmos, machine.variables.Save());
    std::fwrite(kept.data(), 1, kept.size(), results);
    return !HasFailure();
  });
  ASSERT_TRUE(child.Wait()) << "The earlier boot failed.";
  const Bytes kept = child.Results();
  // The CMOS comes first in the results. What CopyBytes returns is the offset at which the saved
  // variables begin.
  machine.variables.Restore(ByteView(kept).subspan(CopyBytes(machine.hardware.cmos, kept)));
}

std::filesystem::path FirmwareTest::SaveScreenshot(std::string_view name) {
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  std::string file = std::string(test.test_suite_name()) + '.' + test.name();
  if (!name.empty()) file.append(".").append(name);
  // Names of parameterized tests contain slashes, which would otherwise be taken for directories.
  std::ranges::replace(file, '/', '_');
  auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots" /
              (file + ".png");
  machine.display.Capture().SavePng(path);
  return path;
}

}  // namespace sim

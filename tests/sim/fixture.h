// The GoogleTest fixtures. Every test has a process, and so the driver's globals, to itself.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/sim/machine.h"

namespace sim {

// A bare firmware: no variables, no HII packages, no drives.
class FirmwareTest : public testing::Test {
 protected:
  explicit FirmwareTest(MachineOptions options = {});

  // A failed test prints its screen and the end of its debug log.
  void TearDown() override;

  // Runs `boot` in a copy of this process, and keeps only what a power cycle keeps: the
  // non-volatile variables and the CMOS. It must come before anything is started.
  void InEarlierBoot(const std::function<void()>& boot);

  // Writes the display to screenshots/<suite>.<test>[.<name>].png beside the test programs.
  std::filesystem::path SaveScreenshot(std::string_view name = {});

  // Never destroyed: the driver's globals and paused code still point into it when the test ends.
  Machine& machine;
};

// The same with the driver's own strings, for a part of the driver that is tested alone.
class DriverTest : public FirmwareTest {
 protected:
  explicit DriverTest(MachineOptions options = {}) : FirmwareTest(options) {
    machine.LoadDriverStrings();
  }
};

}  // namespace sim

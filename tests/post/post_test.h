// A simulated machine for tests of the whole POST: the real board and driver, boot options that
// are functions, and a stand-in for the graphical setup.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/protocols/setup_state.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/variables.h"
#include "tests/sim/fixture.h"

// When set, this runs in place of RunGraphicalSetup.
extern std::function<EFI_STATUS()> gSetupStandIn;

class PostTest : public sim::FirmwareTest {
 protected:
  using Numbers = std::vector<uint16_t>;
  using Names = std::vector<std::string>;

  // No countdown, the text screen, no options. Entering setup halts the machine.
  explicit PostTest(sim::MachineOptions options = {});

  // The board leaves the variables as the test has set them.
  void StartBoard(const std::string& options = {});
  void PowerOn(const std::string& options = {});

  void SetGlobal(std::u16string_view name, sim::Bytes value);
  sim::Bytes Global(std::u16string_view name) const;
  Numbers BootOrder() const;
  void SetTimeout(uint16_t seconds);
  void SetPostDisplay(PostDisplay display);
  void SetPasswords(ByteView user, ByteView admin);

  // Stores `Boot####` and appends it to `BootOrder`. Returns the variable's value.
  sim::Bytes AddOption(uint16_t number, std::u16string_view description, const sim::Bytes& path,
                       uint32_t attributes = LOAD_OPTION_ACTIVE, const sim::Bytes& data = {});
  // An option that runs `program`, and is recorded under `name`.
  sim::Bytes AddProgram(uint16_t number, const std::string& name,
                        std::function<EFI_STATUS()> program,
                        uint32_t attributes = LOAD_OPTION_ACTIVE);
  // One that never comes back: it halts the machine.
  sim::Bytes AddSystem(uint16_t number, const std::string& name);
  sim::Bytes AddFailing(uint16_t number, const std::string& name,
                        uint32_t attributes = LOAD_OPTION_ACTIVE);

  // The applications that were started, and "setup" for each entry to setup.
  Names Started() const;

 private:
  SETUP_STATE state_{};
};

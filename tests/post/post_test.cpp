#include "tests/post/post_test.h"

#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/option_variables.h"

std::function<EFI_STATUS()> gSetupStandIn;

// The linker sends the driver's calls of RunGraphicalSetup here; see tests/CMakeLists.txt.
EFI_STATUS RealGraphicalSetup() asm("__real__Z17RunGraphicalSetupv");
EFI_STATUS WrappedGraphicalSetup() asm("__wrap__Z17RunGraphicalSetupv");

EFI_STATUS WrappedGraphicalSetup() {
  return gSetupStandIn ? gSetupStandIn() : RealGraphicalSetup();
}

namespace {

const std::string kPassiveBoard = "no-kept-variables no-host-menu-removal no-drive-boot-options ";

}  // namespace

PostTest::PostTest(sim::MachineOptions options) : FirmwareTest(options) {
  SetTimeout(0);
  SetPostDisplay(PostDisplay::Text);
  gSetupStandIn = [this]() -> EFI_STATUS {
    machine.images.launches.push_back({"setup", {}, {}});
    HaltProcessor();
  };
}

void PostTest::StartBoard(const std::string& options) {
  ASSERT_EQ(machine.StartBoard(kPassiveBoard + options), EFI_SUCCESS);
}

void PostTest::PowerOn(const std::string& options) { machine.PowerOn(kPassiveBoard + options); }

void PostTest::SetGlobal(std::u16string_view name, sim::Bytes value) {
  machine.variables.Set(name, EFI_GLOBAL_VARIABLE, std::move(value));
}

sim::Bytes PostTest::Global(std::u16string_view name) const {
  return machine.variables.Get(name, EFI_GLOBAL_VARIABLE);
}

PostTest::Numbers PostTest::BootOrder() const { return ParseOptionOrder(Global(u"BootOrder")); }

void PostTest::SetTimeout(uint16_t seconds) { SetGlobal(u"Timeout", sim::Pack(seconds)); }

void PostTest::SetPostDisplay(PostDisplay display) {
  state_.postDisplay = display;
  machine.variables.Set(kSetupStateVariable, kSetupStateVariableGuid, sim::Pack(state_),
                        kStoredVariable);
}

void PostTest::SetPasswords(ByteView user, ByteView admin) {
  state_.userPassword = sim::Unpack<PasswordField>(user);
  state_.adminPassword = sim::Unpack<PasswordField>(admin);
  SetPostDisplay(state_.postDisplay);
}

sim::Bytes PostTest::AddOption(uint16_t number, std::u16string_view description,
                               const sim::Bytes& path, uint32_t attributes,
                               const sim::Bytes& data) {
  sim::Bytes value =
      sim::Pack(attributes, static_cast<uint16_t>(path.size()), description, u'\0', path, data);
  SetGlobal(NameOptionVariable(u"Boot", number).name, value);
  SetGlobal(u"BootOrder", sim::Pack(Global(u"BootOrder"), number));
  return value;
}

sim::Bytes PostTest::AddProgram(uint16_t number, const std::string& name,
                                std::function<EFI_STATUS()> program, uint32_t attributes) {
  const std::u16string wideName(name.begin(), name.end());
  const sim::Bytes path = sim::MakePath({sim::FileNode(wideName)});
  const auto entry = [program](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return program(); };
  machine.images.PlaceAt(path, machine.images.Register({.entry = entry, .name = name}));
  return AddOption(number, wideName, path, attributes);
}

sim::Bytes PostTest::AddSystem(uint16_t number, const std::string& name) {
  return AddProgram(number, name, []() -> EFI_STATUS { HaltProcessor(); });
}

sim::Bytes PostTest::AddFailing(uint16_t number, const std::string& name, uint32_t attributes) {
  return AddProgram(
      number, name, [] { return EFI_LOAD_ERROR; }, attributes);
}

PostTest::Names PostTest::Started() const {
  Names names = machine.images.LaunchedNames();
  std::erase(names, "ZeltSetup");
  return names;
}

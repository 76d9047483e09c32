#include "pages/internet_update/network_stack.h"

#include "pages/flash/brisk_flash.h"
#include "pages/flash/firmware_update.h"
#include "pages/flash/flash_messages.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/variables.h"

namespace {

constexpr size_t kStackEnabledOffset = 0;
constexpr uint8_t kOn = 1;
// While the CSM is on, the network card needs its UEFI option ROM.
constexpr uint8_t kUefiNetworkRoms = 6;

class CStoredVariable {
 public:
  CStoredVariable(const char16_t* name, const EFI_GUID& vendor)
      : name_(name), vendor_(vendor), value_(ReadVariable(name, vendor, &attributes_)) {}

  uint8_t Get(size_t offset) const { return ReadAt<uint8_t>(value_.View(), offset); }
  // False when the variable is missing or too short.
  bool Set(size_t offset, uint8_t byte) { return WriteAt(value_.Span(), offset, byte); }
  bool Save() const { return !IsError(WriteVariable(name_, vendor_, attributes_, value_.View())); }

 private:
  const char16_t* name_;
  EFI_GUID vendor_;
  uint32_t attributes_ = 0;
  Buffer value_;
};

}  // namespace

bool EnableNetworkStack() {
  CStoredVariable stack(kNetworkStackVariable, NETWORK_STACK_VARIABLE_GUID);
  CStoredVariable setup(kSetupVariableName, UVO_SETUP_VARIABLE_GUID);
  const bool hasDriver = setup.Get(SetupByte::kCsmNetworkRoms) == kUefiNetworkRoms ||
                         setup.Get(SetupByte::kCsmState) != kOn;
  if (stack.Get(kStackEnabledOffset) == kOn && hasDriver) return true;

  if (AskYesOrNo(StringId::BriskUpdateTitle, StringId::EnableNetworkQuestion) &&
      stack.Set(kStackEnabledOffset, kOn) &&
      setup.Set(SetupByte::kCsmNetworkRoms, kUefiNetworkRoms) && stack.Save() && setup.Save() &&
      RequestBriskFlash(true)) {
    ResetMachineCold();
  }
  return false;
}

#include "pages/board_hooks/security_state.h"

#include <array>
#include <cstddef>

#include "engine/browser/form_browser.h"
#include "engine/callbacks/callback_context.h"
#include "engine/model/setup_data.h"
#include "engine/values/variable_cache.h"
#include "pages/board_hooks/signature_lists.h"
#include "pages/extension/edited_variables.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/board_hooks.h"
#include "platform/protocols/secure_boot_keys.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/secure_boot.h"
#include "platform/uefi/variables.h"

namespace {

// Where the TPM driver's bytes go in `Setup`, and which of their bits.
constexpr struct {
  uint8_t setupOffset;
  uint8_t providerOffset;
  uint8_t mask = 0xFF;
  uint8_t shift = 0;
} kTpmFields[] = {
    {20, 19},       {17, 3},        {9, 4},         {16, 8},           {10, 9},  {11, 10},
    {12, 11},       {14, 12},       {15, 13},       {19, 14},          {25, 23}, {33, 24, 0x01},
    {34, 24, 0x02}, {35, 24, 0x04}, {36, 24, 0x08}, {37, 24, 0x10, 4},
};

void UpdateSecureBootState(ByteView keyStates) {
  // The browser takes values only from inside a driver callback.
  const bool inCallback = std::exchange(gInDriverCallback, true);
  SetBrowserVariable(keyStates, &SECURE_BOOT_SETUP_FORMSET_GUID, kKeyStatesVariable);
  for (const char16_t* name :
       {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"}) {
    if (const auto value = ReadVariableAs<uint8_t>(name, EFI_GLOBAL_VARIABLE))
      SetBrowserVariable(BytesOf(*value), &EFI_GLOBAL_VARIABLE, name);
  }
  gInDriverCallback = inCallback;
}

void SetSetupByte(size_t offset, uint8_t value) {
  SetVariableValue(kSetupVariable, offset, sizeof(value), &value);
}

}  // namespace

void SyncSecureBootKeys() {
  const std::optional<KEY_STATES> states = ReadKeyStates();
  if (!states) return;
  WriteVariable(kKeyStatesVariable, SECURE_BOOT_SETUP_FORMSET_GUID, kKeyStatesAttributes,
                BytesOf(*states));
  UpdateSecureBootState(BytesOf(*states));
}

void SyncSecureBootEnforcement() {
  const uint8_t enabled = IsSecureBootEnforced() ? 1 : 0;
  WriteAt(FindSetupVariable(kSecureBootSetupVariable, SECURE_BOOT_SETUP_FORMSET_GUID),
          offsetof(SECURE_BOOT_SETUP, enabled), enabled);
}

void UpdatePcrBitmap() {
  constexpr uint64_t kTpmAccessRegister = 0xFED40000;
  constexpr size_t kPcrBankCount = 5;
  const auto* provider = LocateProtocol<PcrBitmapProviderProtocol>();
  if (!provider || GetEditedSetup().empty()) return;

  for (const auto& field : kTpmFields)
    SetSetupByte(field.setupOffset,
                 (provider->bytes[field.providerOffset] & field.mask) >> field.shift);
  SetSetupByte(SetupByte::kTpmAbsent,
               GetSetupByte(SetupByte::kTpmEnabled) != 0 && ReadMmio8(kTpmAccessRegister) == 0xFF);
  const auto activeBanks =
      ReadAt<uint8_t>(ReadVariable(u"PCRBitmap", PCR_BITMAP_VARIABLE_GUID).View(), 0);
  for (size_t bank = 0; bank < kPcrBankCount; ++bank)
    SetSetupByte(SetupByte::kActivePcrBanks + bank, activeBanks & 1 << bank);
}

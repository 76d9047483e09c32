#include "board/variables/secure_boot_state.h"

#include "platform/protocols/secure_boot_keys.h"

namespace board {
namespace {

std::optional<SHA256_DIGEST> DigestOf(ByteView certificate) { return Sha256(certificate); }

// Malformed lists are there all the same, though nothing more can be told of them.
KEY_STATES ReadHostKeyStates() { return *ReadKeyStates(DigestOf, KeyState::Present); }

SECURE_BOOT_SETUP ReadSecureBootSetup() {
  SECURE_BOOT_SETUP setup{};
  const Buffer stored = ReadVariable(kSecureBootSetupVariable, SECURE_BOOT_SETUP_FORMSET_GUID);
  if (stored.size() == sizeof(setup)) CopyBytes(WritableBytesOf(setup), stored.View());
  setup.enabled = IsSecureBootEnforced();
  return setup;
}

EFI_STATUS WriteUnlessStored(const char16_t* name, uint32_t attributes, ByteView value) {
  const Buffer stored = ReadVariable(name, SECURE_BOOT_SETUP_FORMSET_GUID);
  if (stored && SameBytes(stored.View(), value)) return EFI_SUCCESS;
  return WriteVariable(name, SECURE_BOOT_SETUP_FORMSET_GUID, attributes, value);
}

}  // namespace

EFI_STATUS PublishSecureBootState() {
  const EFI_STATUS keys =
      WriteUnlessStored(kKeyStatesVariable, kKeyStatesAttributes, BytesOf(ReadHostKeyStates()));
  const EFI_STATUS enforcement = WriteUnlessStored(
      kSecureBootSetupVariable, kSecureBootSetupAttributes, BytesOf(ReadSecureBootSetup()));
  return IsError(keys) ? keys : enforcement;
}

}  // namespace board

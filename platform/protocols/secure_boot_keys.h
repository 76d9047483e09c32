// `SecureVarPresent` and `SecureBootSetup`, varstores of the board's main form set: what the
// Secure Boot form shows of the firmware's keys.
//
// The board's platform code writes both before setup opens, from the key variables and
// `SecureBoot`; setup works `SecureVarPresent` out again after loading defaults or previous values,
// and `SecureBootSetup` after restoring the user's defaults, which were kept from another boot.
// Both read the host's variables with the functions below, so they agree.
#pragma once

#include <array>
#include <optional>

#include "platform/protocols/setup_variables.h"
#include "platform/runtime/buffer.h"
#include "platform/runtime/sha256.h"
#include "platform/uefi/secure_boot.h"
#include "platform/uefi/variables.h"

// One KeyState for each of kSecureBootKeys; boot-service access only, and lost at a reset.
inline constexpr char16_t kKeyStatesVariable[] = u"SecureVarPresent";
inline constexpr uint32_t kKeyStatesAttributes = kVolatileVariable;

// Kept across resets, hidden from the operating system.
inline constexpr char16_t kSecureBootSetupVariable[] = u"SecureBootSetup";
inline constexpr uint32_t kSecureBootSetupAttributes = kStoredVariable;

struct SECURE_BOOT_SETUP {
  uint8_t enabled;  // 1 when the firmware enforces Secure Boot
  uint8_t reserved[7];
};
static_assert(sizeof(SECURE_BOOT_SETUP) == 8);

struct SECURE_BOOT_KEY {
  const char16_t* name;
  EFI_GUID vendor;
  const char16_t* defaults;  // the factory lists, under EFI_GLOBAL_VARIABLE
};

// In the order of `SecureVarPresent`.
inline constexpr SECURE_BOOT_KEY kSecureBootKeys[] = {
    {u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbxDefault"},
    {u"dbt", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbtDefault"},
    {u"dbr", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbrDefault"},
    {u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbDefault"},
    {u"KEK", EFI_GLOBAL_VARIABLE, u"KEKDefault"},
    {u"PK", EFI_GLOBAL_VARIABLE, u"PKDefault"},
};

enum class KeyState : uint8_t { Absent, Present, Default, DefaultAndMore, TestKey };
using KEY_STATES = std::array<KeyState, std::size(kSecureBootKeys)>;

// The host sets `SecureBoot` at each boot, and nobody else may write it.
bool IsSecureBootEnforced();

// The number of signatures in a key variable; nothing when its lists are malformed.
std::optional<size_t> CountSignatures(ByteView lists);

// Nothing when no digest can be made.
using CertificateDigest = std::optional<SHA256_DIGEST> (*)(ByteView certificate);

// What well-formed lists are, compared with the key's default store. A certificate whose digest is
// that of one of the test keys makes the key a test key.
KeyState ClassifyKey(ByteView lists, ByteView defaults, CertificateDigest digest);

// Each key's state, read from the key variables and their default stores. A key whose lists are
// malformed takes `malformed`; without one, a malformed key means nothing is known of the states.
std::optional<KEY_STATES> ReadKeyStates(CertificateDigest digest,
                                        std::optional<KeyState> malformed = std::nullopt);

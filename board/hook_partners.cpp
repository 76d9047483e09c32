/*
 * Supplies the other side of setup's board hooks, as static protocol objects that are all
 * installed at start. The listeners print a line or give a fixed answer, and the hash service does
 * real work. The reset request is decided before its protocol is installed, so whoever finds the
 * protocol sees the final value.
 */
#include "board/hook_partners.h"

#include <algorithm>

#include "board/options.h"
#include "platform/protocols/board_hooks.h"
#include "platform/runtime/debug.h"
#include "platform/runtime/sha256.h"
#include "platform/uefi/secure_boot.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

BootNotifyProtocol gBootListener{
    .OnBootStart = [] { DebugPrint("hooks: boot starts\n"); },
    .OnBootReturn = [] { DebugPrint("hooks: boot returned\n"); },
};

// Declines the operating system's boot manager, and clears the request so that the caller never
// reads leftovers.
SetupEnterNotifyProtocol gSetupListener{
    .OnSetupEnter = [] { DebugPrint("hooks: setup entered\n"); },
    .MayStartOsBootManager = []() -> BOOLEAN { return false; },
    .GetOsBootManagerRequest = [](OS_BOOT_MANAGER_REQUEST* request) { *request = {}; },
};

// The host firmware has no legacy region. Without an address, setup leaves the MTRRs alone.
LegacyTableCopyProtocol gLegacyRegion{
    .Copy =
        [](const void*, size_t, size_t size, LEGACY_COPY* copy) {
          DebugPrint("hooks: legacy table of %u bytes\n", size);
          *copy = {};
          return EFI_UNSUPPORTED;
        },
};

// Takes exactly one buffer: data in several pieces is refused, not joined. The digest needs room
// for the 32 bytes of a SHA-256.
HashServiceProtocol gHashService{
    .Hash =
        [](HashServiceProtocol*, const EFI_GUID* algorithm, size_t count,
           const uint8_t* const* data, const size_t* sizes, uint8_t* digest) {
          if (*algorithm != EFI_HASH_ALGORITHM_SHA256_GUID || count != 1) return EFI_UNSUPPORTED;
          std::ranges::copy(Sha256({data[0], sizes[0]}), digest);
          return EFI_SUCCESS;
        },
};

PcrBitmapProviderProtocol gTpm;  // There is none: all of its facts are 0.
ResetRequestProtocol gResetRequest;

void RequestOneReset() {
  constexpr char16_t kDone[] = u"ResetRequested";
  // The stored variable outlives the reset it asks for. The next POST finds it and leaves the
  // request at 0, or the board would reset forever.
  if (ReadVariable(kDone, ResetRequestProtocol::kGuid)) return;
  gResetRequest.requested = 1;
  WriteVariable(kDone, ResetRequestProtocol::kGuid, kStoredVariable,
                BytesOf(gResetRequest.requested));
}

}  // namespace

EFI_STATUS StartHookPartners() {
  if (HasOption("reset-request")) RequestOneReset();
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &gBootListener);
  InstallProtocol(handle, &gSetupListener);
  InstallProtocol(handle, &gLegacyRegion);
  InstallProtocol(handle, &gHashService);
  InstallProtocol(handle, &gTpm);
  return InstallProtocol(handle, &gResetRequest);
}

}  // namespace board

/*
 * Emulates the password security of an ATA drive in memory and publishes it with a device path and
 * disk information on one handle. Start takes the passwords from the options and derives the lock
 * from them; the protocol's calls then change that one shared state. Unlock and DisablePassword
 * both check their password through Verify, which also keeps the attempt limit.
 */
#include "board/storage/security_drive.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "board/debug_log.h"
#include "board/options.h"
#include "platform/protocols/drive_security.h"
#include "platform/runtime/sha256.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr uint32_t kPort = 5;
constexpr unsigned kAttemptsPerPowerOn = 5;
constexpr std::string_view kModel = "Zelt Secure Disk";

// A real drive keeps its passwords to itself; this one lives in memory, so it keeps only digests.
using Digest = SHA256_DIGEST;

struct DRIVE_STATE {
  std::optional<Digest> user;
  std::optional<Digest> master;
  bool locked = false;
  bool frozen = false;
  unsigned failedAttempts = 0;

  std::optional<Digest>& Password(HddPasswordKind kind) {
    return kind == HddPasswordKind::User ? user : master;
  }
};

DRIVE_STATE gDrive;
HDD_DEVICE_DATA gDeviceData;

Digest DigestOf(std::string_view password) { return Sha256(BytesOfRange(password)); }

// Wrong passwords count only while the drive is locked. After the fifth, even the right one is
// refused, and since a successful unlock does not clear the count, four failures before it still
// leave just one for later.
EFI_STATUS Verify(HddPasswordKind kind, const char* password) {
  if (gDrive.frozen || gDrive.failedAttempts >= kAttemptsPerPowerOn) return EFI_DEVICE_ERROR;
  // A password that was never set holds no digest, so nothing matches it.
  if (gDrive.Password(kind) == DigestOf(password)) return EFI_SUCCESS;
  if (gDrive.locked) ++gDrive.failedAttempts;
  return EFI_DEVICE_ERROR;
}

EFI_STATUS GetStatus(HddSecurityProtocol*, uint16_t* status) {
  *status = HddStatus::kSupported;
  // Security is on by the user password alone. A master password by itself sets neither this bit
  // nor the lock.
  if (gDrive.user) *status |= HddStatus::kEnabled;
  if (gDrive.locked) *status |= HddStatus::kLocked;
  if (gDrive.frozen) *status |= HddStatus::kFrozen;
  if (gDrive.failedAttempts >= kAttemptsPerPowerOn) *status |= HddStatus::kAttemptsExhausted;
  return EFI_SUCCESS;
}

EFI_STATUS SetPassword(HddSecurityProtocol*, HddPasswordKind kind, const char* password, uint16_t) {
  if (gDrive.locked || gDrive.frozen) return EFI_DEVICE_ERROR;
  gDrive.Password(kind) = DigestOf(password);
  return EFI_SUCCESS;
}

EFI_STATUS Unlock(HddSecurityProtocol*, HddPasswordKind kind, const char* password) {
  const EFI_STATUS status = Verify(kind, password);
  if (!IsError(status)) gDrive.locked = false;
  Log("security drive: unlock: %r", status);
  return status;
}

// With either password, it is the user password that goes: that is what turns security off.
EFI_STATUS DisablePassword(HddSecurityProtocol*, HddPasswordKind kind, const char* password) {
  // A locked drive refuses before the password is looked at, so the try does not use up an
  // attempt.
  const EFI_STATUS status = gDrive.locked ? EFI_DEVICE_ERROR : Verify(kind, password);
  if (!IsError(status)) gDrive.user.reset();
  return status;
}

// Once frozen, the drive refuses to set, check or remove a password, and no call here thaws it. A
// locked drive cannot be frozen, as it could then no longer be unlocked.
EFI_STATUS Freeze(HddSecurityProtocol*) {
  if (gDrive.locked) return EFI_DEVICE_ERROR;
  gDrive.frozen = true;
  Log("security drive: frozen");
  return EFI_SUCCESS;
}

EFI_STATUS GetPasswordFlags(HddSecurityProtocol*, uint32_t* flags) {
  *flags = (gDrive.user ? HddPasswordFlags::kUserInstalled : 0) |
           (gDrive.master ? HddPasswordFlags::kMasterInstalled : 0);
  return EFI_SUCCESS;
}

HddSecurityProtocol gSecurity = {GetStatus, SetPassword,      Unlock,       DisablePassword, Freeze,
                                 nullptr,   GetPasswordFlags, &gDeviceData, HddBusType::Ahci};

// There is no inquiry, identify or sense data to give. The port is the useful answer, and it must
// agree with the one in the device path.
EFI_DISK_INFO_PROTOCOL gDiskInfo = {
    .Interface = EFI_DISK_INFO_AHCI_INTERFACE_GUID,
    .Inquiry = [](EFI_DISK_INFO_PROTOCOL*, void*, uint32_t*) { return EFI_NOT_FOUND; },
    .Identify = [](EFI_DISK_INFO_PROTOCOL*, void*, uint32_t*) { return EFI_NOT_FOUND; },
    .SenseData = [](EFI_DISK_INFO_PROTOCOL*, void*, uint32_t*, uint8_t*) { return EFI_NOT_FOUND; },
    .WhichIde =
        [](EFI_DISK_INFO_PROTOCOL*, uint32_t* port, uint32_t* multiplierPort) {
          *port = kPort;
          *multiplierPort = 0;
          return EFI_SUCCESS;
        },
};

// PCI(11|0)\SATA(5)
EFI_DEVICE_PATH_PROTOCOL* MakeDrivePath() {
  // A PCI node stores the function ahead of the device, the reverse of its text form.
  constexpr std::array<uint8_t, 2> kFunctionAndDevice = {0, 0x11};
  // 0xFFFF in the multiplier's place means that the drive is attached directly to the port.
  constexpr std::array<uint16_t, 3> kPortMultiplierAndUnit = {kPort, 0xFFFF, 0};
  const Buffer controller = AddDevicePathNode({}, PathNode::Pci, kFunctionAndDevice);
  return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(
      AddDevicePathNode(controller.View(), PathNode::Sata, BytesOf(kPortMultiplierAndUnit))
          .Release());
}

}  // namespace

EFI_STATUS StartSecurityDrive() {
  if (const auto text = GetOption("drive-user-password")) gDrive.user = DigestOf(*text);
  if (const auto text = GetOption("drive-master-password")) gDrive.master = DigestOf(*text);
  // Comes up locked just when a user password was given.
  gDrive.locked = gDrive.user.has_value();
  // ATA model names are padded with spaces and have no terminator, so the fill must come before
  // the copy.
  std::ranges::fill(gDeviceData.model, ' ');
  std::ranges::copy(kModel, gDeviceData.model);

  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = InstallProtocol(handle, MakeDrivePath());
  if (!IsError(status)) status = InstallProtocol(handle, &gDiskInfo);
  if (!IsError(status)) status = InstallProtocol(handle, &gSecurity);
  if (IsError(status)) return status;
  // The GUID is a bare marker with no interface behind it. It goes on last, when the handle
  // already carries the protocols that someone notified of it may look for.
  return gBS->InstallProtocolInterface(&handle, &UVO_HDD_SECURITY_INIT_PROTOCOL_GUID,
                                       EFI_NATIVE_INTERFACE, nullptr);
}

}  // namespace board

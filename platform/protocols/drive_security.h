// ATA drive security: the interface that a storage driver publishes on each drive, and the
// records and events that the setup driver shares with it.
#pragma once

#include <cstddef>

#include "platform/uefi/hii.h"
#include "platform/uefi/types.h"

// Installed on a drive's handle by its driver, once the drive is ready to be asked for.
constexpr EFI_GUID UVO_HDD_SECURITY_INIT_PROTOCOL_GUID =
    "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;
// Installed by the setup driver: on each such handle once handled, and after each batch.
constexpr EFI_GUID UVO_HDD_SECURITY_PROCESSED_PROTOCOL_GUID =
    "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
constexpr EFI_GUID UVO_HDD_SECURITY_END_PROTOCOL_GUID = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;
// Signalled around the prompt for one drive.
constexpr EFI_GUID UVO_HDD_PASSWORD_PROMPT_START_EVENT_GUID =
    "8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"_guid;
constexpr EFI_GUID UVO_HDD_PASSWORD_PROMPT_END_EVENT_GUID =
    "E22AF903-FD6F-4D22-94CE-F849C614C345"_guid;

constexpr size_t kHddPasswordLength = 32;
constexpr size_t kHddModelLength = 40;

// Bits of the ATA security status word.
namespace HddStatus {
constexpr uint16_t kSupported = 1 << 0;
constexpr uint16_t kEnabled = 1 << 1;
constexpr uint16_t kLocked = 1 << 2;
constexpr uint16_t kFrozen = 1 << 3;
constexpr uint16_t kAttemptsExhausted = 1 << 4;
}  // namespace HddStatus

namespace HddPasswordFlags {
constexpr uint32_t kMasterInstalled = 1 << 16;
constexpr uint32_t kUserInstalled = 1 << 17;
}  // namespace HddPasswordFlags

// The control word of the password operations.
enum class HddPasswordKind : uint16_t { User = 0, Master = 1 };

enum class HddBusType : uint32_t { Ide = 0, Ahci = 1, Other = 2 };

struct HDD_DEVICE_DATA {
  char model[kHddModelLength];  // ASCII in reading order, padded with blanks, not terminated.
};

struct HDD_SECURITY_DRIVE;

// Passwords are kHddPasswordLength + 1 bytes of zero-padded ASCII.
struct HddSecurityProtocol {
  static constexpr EFI_GUID kGuid = "5B0E6C1D-93A7-4F28-8D41-2C76E0B9F35A"_guid;

  EFI_STATUS (*GetStatus)(HddSecurityProtocol* self, uint16_t* status);
  EFI_STATUS (*SetPassword)(HddSecurityProtocol* self, HddPasswordKind kind, const char* password,
                            uint16_t revision);
  EFI_STATUS (*Unlock)(HddSecurityProtocol* self, HddPasswordKind kind, const char* password);
  EFI_STATUS (*DisablePassword)(HddSecurityProtocol* self, HddPasswordKind kind,
                                const char* password);
  EFI_STATUS (*Freeze)(HddSecurityProtocol* self);
  void* reserved;
  EFI_STATUS (*GetPasswordFlags)(HddSecurityProtocol* self, uint32_t* flags);
  const HDD_DEVICE_DATA* deviceData;
  HddBusType busType;
  // Set by the setup driver when it lists the drive.
  uint16_t* driveCount;
  HDD_SECURITY_DRIVE** drives;
};
static_assert(offsetof(HddSecurityProtocol, deviceData) == 56);
static_assert(offsetof(HddSecurityProtocol, drives) == 80);

constexpr EFI_GUID UVO_HDD_SECURITY_PROTOCOL_GUID = HddSecurityProtocol::kGuid;

struct HDD_SECURITY_DRIVE {
  HddSecurityProtocol* security;
  EFI_HII_HANDLE strings;
  uint16_t modelNameId;
  uint16_t displayNameId;
  bool locked;
  bool unlockedAsMaster;
  bool asked;
  char password[kHddPasswordLength + 1];  // What unlocked it; wiped before any boot.
  EFI_HANDLE handle;
};
static_assert(offsetof(HDD_SECURITY_DRIVE, password) == 23);
static_assert(sizeof(HDD_SECURITY_DRIVE) == 64);

// The volatile variable behind the setup's drive page. The flags, each 0 or 1, describe the
// selected drive.
struct IDE_SEC_DEV {
  static constexpr char16_t kName[] = u"IDESecDev";
  static constexpr EFI_GUID kGuid = "3DD0DE67-02D7-4129-914A-9F377CC34B0D"_guid;

  uint16_t driveCount;
  uint16_t supported;
  uint16_t enabled;
  uint16_t locked;
  uint16_t frozen;
  uint16_t userInstalled;
  uint16_t masterInstalled;
  uint16_t settingClosed;
  uint16_t boardShowsMaster;
  char16_t userPassword[kHddPasswordLength];
  char16_t masterPassword[kHddPasswordLength];
};
static_assert(offsetof(IDE_SEC_DEV, userPassword) == 18);
static_assert(sizeof(IDE_SEC_DEV) == 146);

// For a board that lists its drives itself: setup variable 4 holds their 16-bit number and then one
// of these for each.
struct DRIVE_LIST_RECORD {
  static constexpr size_t kFirstOffset = 8;

  EFI_HII_HANDLE hiiHandle;
  uint16_t promptId;
  uint16_t helpId;
};
static_assert(sizeof(DRIVE_LIST_RECORD) == 16);

// The other drivers and variables that the board's hook functions work with. All are optional.
#pragma once

#include <array>

#include "platform/uefi/types.h"

inline constexpr EFI_GUID CONSOLE_READY_EVENT_GROUP_GUID =
    "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;

// `SetUpdateCountVar`: the 32-bit number of times that setup has saved.
inline constexpr EFI_GUID SET_UPDATE_COUNT_VARIABLE_GUID =
    "81C76078-BFDE-4368-9790-570914C01A65"_guid;

// `PCRBitmap`, whose first byte has a bit for each active PCR bank.
inline constexpr EFI_GUID PCR_BITMAP_VARIABLE_GUID = "5F3B81D6-A2E9-4C74-90B8-D61C47E02A35"_guid;

// `AmdSetup`, the processor's own settings.
inline constexpr EFI_GUID AMD_SETUP_VARIABLE_GUID = "CA48E0B7-16D3-4F9A-8257-B90F3D6E41C8"_guid;

// A driver that wants the machine reset before POST shows anything says so here.
struct ResetRequestProtocol {
  static constexpr EFI_GUID kGuid = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

  uint8_t requested;
  uint8_t resetType;
};

struct BootNotifyProtocol {
  static constexpr EFI_GUID kGuid = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

  void (*OnBootStart)();
  void (*OnBootReturn)();
};

// A wish to start EFI\<directory>\Boot\bootmgfw.efi ahead of any boot option.
struct OS_BOOT_MANAGER_REQUEST {
  uint8_t requested;
  char16_t directory[100];
};
static_assert(offsetof(OS_BOOT_MANAGER_REQUEST, directory) == 2 &&
              sizeof(OS_BOOT_MANAGER_REQUEST) == 202);

struct SetupEnterNotifyProtocol {
  static constexpr EFI_GUID kGuid = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;

  void (*OnSetupEnter)();
  void* reserved;
  BOOLEAN (*MayStartOsBootManager)();
  void (*GetOsBootManagerRequest)(OS_BOOT_MANAGER_REQUEST* request);
};

struct LEGACY_COPY {
  uint64_t address;
  uint64_t length;
};

// Copies tables into the legacy region below 1 MB. Its GUID is also that of `Exitflag`.
struct LegacyTableCopyProtocol {
  static constexpr EFI_GUID kGuid = "0D94F6A8-7E21-4B53-AC06-38E5B1C97F42"_guid;

  void* reserved;
  // Gives the copy's address; with its length as well, the copy is erased before a legacy boot.
  EFI_STATUS (*Copy)(const void* data, size_t alignment, size_t size, LEGACY_COPY* copy);
};

// What the TPM's driver has found out. Setup passes the bytes on without knowing their meaning.
struct PcrBitmapProviderProtocol {
  static constexpr EFI_GUID kGuid = "E87C15A4-93B0-4D2F-B641-7A0D58C3E9F6"_guid;

  std::array<uint8_t, 25> bytes;
};

struct HashServiceProtocol {
  static constexpr EFI_GUID kGuid = "37AD62E1-C4F8-4905-8B7C-F21E96D0A453"_guid;

  void* reserved[2];
  EFI_STATUS (*Hash)(HashServiceProtocol* self, const EFI_GUID* algorithm, size_t count,
                     const uint8_t* const* data, const size_t* sizes, uint8_t* digest);
};

// The Legacy BIOS protocol of the compatibility support module, as far as booting needs it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

inline constexpr uint16_t BBS_FLOPPY = 0x01;
inline constexpr uint16_t BBS_HARDDISK = 0x02;
inline constexpr uint16_t BBS_CDROM = 0x03;
inline constexpr uint16_t BBS_PCMCIA = 0x04;
inline constexpr uint16_t BBS_USB = 0x05;
inline constexpr uint16_t BBS_EMBED_NETWORK = 0x06;
inline constexpr uint16_t BBS_BEV_DEVICE = 0x80;

// Boot priorities that are not a rank.
inline constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

#pragma pack(push, 1)

// One IDE channel.
struct HDD_INFO {
  uint8_t Controller[21];          // status, PCI address, ports and interrupt
  uint16_t IdentifyDrive[2][256];  // master, slave
};
static_assert(sizeof(HDD_INFO) == 1045);

struct BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Class;
  uint8_t SubClass;
  uint16_t MfgStringOffset;
  uint16_t MfgStringSegment;
  uint16_t DeviceType;
  uint16_t StatusFlags;
  uint16_t BootHandlerOffset;
  uint16_t BootHandlerSegment;
  uint16_t DescStringOffset;
  uint16_t DescStringSegment;
  uint32_t BiosPrivate1[5];
  uint8_t AssignedDriveNumber;
  uint32_t BiosPrivate2[2];
  EFI_HANDLE DeviceHandle;  // the two fields left to the BIOS vendor, IBV1 and IBV2
};
static_assert(offsetof(BBS_TABLE, DeviceType) == 20 && offsetof(BBS_TABLE, DescStringOffset) == 28);
static_assert(offsetof(BBS_TABLE, AssignedDriveNumber) == 52);
static_assert(offsetof(BBS_TABLE, DeviceHandle) == 61 && sizeof(BBS_TABLE) == 69);

#pragma pack(pop)

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"_guid;

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  EFI_STATUS (*LegacyBoot)(EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* option,
                           uint32_t loadOptionsSize, void* loadOptions);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS (*GetBbsInfo)(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hddCount, HDD_INFO** hddInfo,
                           uint16_t* bbsCount, BBS_TABLE** bbsTable);
  void* ShadowAllLegacyOproms;
  void* PrepareToBootEfi;
  void* GetLegacyRegion;
  void* CopyLegacyRegion;
  void* BootUnconventionalDevice;
};
static_assert(offsetof(EFI_LEGACY_BIOS_PROTOCOL, GetBbsInfo) == 48);

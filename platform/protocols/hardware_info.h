// The protocols through which a board tells setup about its hardware. All are optional.
#pragma once

#include "platform/uefi/types.h"

enum class MonitorChannel : uint64_t {
  None = 0,
  CpuTemperature = 2526,
  BoardTemperature = 2528,
  CpuFan = 2530,
  ChassisFan = 2532,
  CoreVoltage = 2534,
  Supply3V3 = 2536,
  Supply5V = 2538,
  Supply12V = 2540,
};

struct HardwareMonitorProtocol {
  static constexpr EFI_GUID kGuid = "6C1B93E7-40D2-4A85-BF16-D87A25E0C493"_guid;

  int64_t (*GetTemperature)(MonitorChannel channel);  // tenths of a degree Celsius
  uint64_t (*GetVoltage)(MonitorChannel channel);     // millivolts
  uint64_t (*GetFanSpeed)(MonitorChannel channel);    // revolutions per minute
};

// Data, not functions.
struct SystemInfoDataProtocol {
  static constexpr EFI_GUID kGuid = "A95E07C2-31F8-4D6B-8A40-7C2DB6F1539E"_guid;

  uint32_t processorMhz;
  uint32_t referenceClockTenthsMhz;
  uint32_t coreRatioThousandths;
  uint32_t memoryMhz;
  uint32_t memoryMb;
};
static_assert(sizeof(SystemInfoDataProtocol) == 20);

// One for each regulator, each under its own GUID.
struct VoltageReadingProtocol {
  EFI_STATUS (*Read)(uint64_t* millivolts);
};
inline constexpr EFI_GUID kCoreVoltageGuid = "0E47B2D9-85A6-4C13-9D72-F3C8106A5BE4"_guid;
inline constexpr EFI_GUID kSocVoltageGuid = "D2836AF0-1C95-47BE-A3E9-58B04D7C216F"_guid;
// The memory's voltage.
inline constexpr EFI_GUID ZELT_SYSTEM_INFO_READ_PROTOCOL_GUID =
    "7BF91458-E6C3-4208-B5AD-29E7F0835C6A"_guid;
inline constexpr EFI_GUID kChipsetVoltageGuid = "3A60CE15-7D4B-49F2-86C1-B9520E8FD7A3"_guid;
inline constexpr EFI_GUID kChipsetIoVoltageGuid = "C51D8974-0AE2-4B37-9F68-64A3D2C7E01B"_guid;
inline constexpr EFI_GUID kPllVoltageGuid = "58E4F73B-92D1-4C6A-A0B5-1F7D39C64E82"_guid;
inline constexpr EFI_GUID kMemoryTerminationVoltageGuid =
    "F40A2C86-5B79-4E1D-8736-AD91E5B208C7"_guid;
inline constexpr EFI_GUID kMemoryPumpVoltageGuid = "19C7D5A2-F368-4094-BE2C-83F6417A9D50"_guid;
inline constexpr EFI_GUID kStandbyVoltageGuid = "86B230ED-4F17-4AC9-92D8-0C5EA7B3F641"_guid;

struct PROCESSOR_RECORD {
  const void* reserved[2];
  const char* name;
};

struct BoardInfoProtocol {
  static constexpr EFI_GUID kGuid = "E3D84B61-A720-4F5C-91B3-46F0C8D25A7E"_guid;

  // The record stays the board's.
  EFI_STATUS (*GetProcessor)(BoardInfoProtocol* self, size_t socket,
                             const PROCESSOR_RECORD** record);
};

struct DIMM_RECORD {
  char16_t module[52];
  uint64_t sizeMb;
  uint64_t speedMhz;
};
static_assert(offsetof(DIMM_RECORD, sizeMb) == 104 && sizeof(DIMM_RECORD) == 120);

struct DimmInfoProtocol {
  static constexpr EFI_GUID kGuid = "4B79E0A3-C85D-4612-A7F4-92D1B36C08E5"_guid;

  // Fails for an empty slot.
  EFI_STATUS (*GetDimm)(size_t slot, DIMM_RECORD* record);
};

struct STORAGE_SLOT_RECORD {
  static constexpr uint8_t kNoChipset = 0xFF;

  uint8_t reserved[29];
  uint8_t chipsetRootPort;  // which of the processor's root ports leads to the chipset
};

struct StorageSlotProtocol {
  static constexpr EFI_GUID kGuid = "B8052F9C-6E34-47D1-8C9A-E17B40A6D3F2"_guid;

  void* reserved[3];
  const STORAGE_SLOT_RECORD* slots;
};
static_assert(offsetof(StorageSlotProtocol, slots) == 24);

// The overclocking profiles stored in the memory modules. Setup lists those that exist, followed by
// "Disabled"; a selection is a place in that list.
struct PLATFORM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2DA6C718-B94F-4E83-95E0-7F38C1D4A26B"_guid;
  static constexpr uint8_t kHasProfile1 = 1;
  static constexpr uint8_t kHasProfile2 = 2;
  static constexpr uint8_t kNoProfile = 0xFF;

  uint8_t (*GetProfileKind)();
  void (*SetProfile)(uint8_t selection);
  void (*GetProfile)(uint8_t* selection);
  const char16_t* profileName;  // of the profile in use
};

// The board's own registers.
struct FanHardwareProtocol {
  static constexpr EFI_GUID kGuid = "91CE3B47-D06A-4825-B4F9-5A82E7130DC6"_guid;
  // Its low four bits name the memory controller.
  static constexpr uint16_t kBoardTypeRegister = 0x83B0;
  static constexpr uint16_t kTemperatureOffsetRegister = 0x8290;

  void* reserved0;
  EFI_STATUS (*ReadRegister)(FanHardwareProtocol* self, uint16_t index, uint8_t* value);
  void* reserved1[2];
  EFI_STATUS (*GetRevision)(FanHardwareProtocol* self, uint8_t* revision);
};
static_assert(offsetof(FanHardwareProtocol, GetRevision) == 32);

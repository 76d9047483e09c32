// The system table with the boot and runtime services. Members that nobody here calls are untyped.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct EFI_TABLE_HEADER {
  uint64_t Signature;
  uint32_t Revision;
  uint32_t HeaderSize;
  uint32_t CRC32;
  uint32_t Reserved;
};

constexpr EFI_TPL TPL_APPLICATION = 4;
constexpr EFI_TPL TPL_CALLBACK = 8;
constexpr EFI_TPL TPL_NOTIFY = 16;
constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

constexpr uint32_t EVT_TIMER = 0x80000000;
constexpr uint32_t EVT_NOTIFY_WAIT = 0x100;
constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x200;
constexpr uint32_t EVT_SIGNAL_EXIT_BOOT_SERVICES = 0x201;

constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_RESET_TYPE : uint32_t { EfiResetCold, EfiResetWarm, EfiResetShutdown };

enum EFI_MEMORY_TYPE : uint32_t {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
};

struct EFI_MEMORY_DESCRIPTOR {
  EFI_MEMORY_TYPE Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  uint64_t VirtualStart;
  uint64_t NumberOfPages;
  uint64_t Attribute;
};

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  uint32_t Attributes;
  uint32_t OpenCount;
};

using EFI_EVENT_NOTIFY = void (*)(EFI_EVENT event, void* context);

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_TPL (*RaiseTPL)(EFI_TPL newTpl);
  void (*RestoreTPL)(EFI_TPL oldTpl);

  EFI_STATUS (*AllocatePages)(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE, size_t pages,
                              EFI_PHYSICAL_ADDRESS*);
  EFI_STATUS (*FreePages)(EFI_PHYSICAL_ADDRESS, size_t pages);
  EFI_STATUS (*GetMemoryMap)(size_t* size, EFI_MEMORY_DESCRIPTOR*, size_t* key,
                             size_t* descriptorSize, uint32_t* descriptorVersion);
  EFI_STATUS (*AllocatePool)(EFI_MEMORY_TYPE, size_t size, void** block);
  EFI_STATUS (*FreePool)(void* block);

  EFI_STATUS (*CreateEvent)(uint32_t type, EFI_TPL, EFI_EVENT_NOTIFY, void* context, EFI_EVENT*);
  EFI_STATUS (*SetTimer)(EFI_EVENT, EFI_TIMER_DELAY, uint64_t triggerTime);
  EFI_STATUS (*WaitForEvent)(size_t count, EFI_EVENT* events, size_t* index);
  EFI_STATUS (*SignalEvent)(EFI_EVENT);
  EFI_STATUS (*CloseEvent)(EFI_EVENT);
  EFI_STATUS (*CheckEvent)(EFI_EVENT);

  EFI_STATUS (*InstallProtocolInterface)(EFI_HANDLE*, const EFI_GUID*, EFI_INTERFACE_TYPE, void*);
  EFI_STATUS (*ReinstallProtocolInterface)(EFI_HANDLE, const EFI_GUID*, void* from, void* to);
  EFI_STATUS (*UninstallProtocolInterface)(EFI_HANDLE, const EFI_GUID*, void*);
  EFI_STATUS (*HandleProtocol)(EFI_HANDLE, const EFI_GUID*, void**);
  void* Reserved;
  EFI_STATUS (*RegisterProtocolNotify)(const EFI_GUID*, EFI_EVENT, void** registration);
  EFI_STATUS (*LocateHandle)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* key, size_t* size,
                             EFI_HANDLE*);
  EFI_STATUS (*LocateDevicePath)(const EFI_GUID*, const EFI_DEVICE_PATH_PROTOCOL**, EFI_HANDLE*);
  EFI_STATUS (*InstallConfigurationTable)(const EFI_GUID*, void* table);

  EFI_STATUS (*LoadImage)(BOOLEAN bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL*,
                          const void* source, size_t sourceSize, EFI_HANDLE* image);
  EFI_STATUS (*StartImage)(EFI_HANDLE image, size_t* exitDataSize, char16_t** exitData);
  EFI_STATUS (*Exit)(EFI_HANDLE image, EFI_STATUS, size_t exitDataSize, char16_t* exitData);
  EFI_STATUS (*UnloadImage)(EFI_HANDLE image);
  EFI_STATUS (*ExitBootServices)(EFI_HANDLE image, size_t mapKey);

  EFI_STATUS (*GetNextMonotonicCount)(uint64_t* count);
  EFI_STATUS (*Stall)(size_t microseconds);
  EFI_STATUS (*SetWatchdogTimer)(size_t seconds, uint64_t code, size_t dataSize, const char16_t*);

  EFI_STATUS (*ConnectController)(EFI_HANDLE controller, EFI_HANDLE* drivers,
                                  const EFI_DEVICE_PATH_PROTOCOL* remaining, BOOLEAN recursive);
  EFI_STATUS (*DisconnectController)(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child);

  EFI_STATUS (*OpenProtocol)(EFI_HANDLE, const EFI_GUID*, void**, EFI_HANDLE agent,
                             EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS (*CloseProtocol)(EFI_HANDLE, const EFI_GUID*, EFI_HANDLE agent, EFI_HANDLE controller);
  EFI_STATUS (*OpenProtocolInformation)(EFI_HANDLE, const EFI_GUID*,
                                        EFI_OPEN_PROTOCOL_INFORMATION_ENTRY**, size_t* count);

  EFI_STATUS (*ProtocolsPerHandle)(EFI_HANDLE, EFI_GUID*** protocols, size_t* count);
  EFI_STATUS (*LocateHandleBuffer)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* key,
                                   size_t* count, EFI_HANDLE**);
  EFI_STATUS (*LocateProtocol)(const EFI_GUID*, void* registration, void**);
  EFI_STATUS (*InstallMultipleProtocolInterfaces)(EFI_HANDLE*, ...);
  EFI_STATUS (*UninstallMultipleProtocolInterfaces)(EFI_HANDLE, ...);

  EFI_STATUS (*CalculateCrc32)(const void* data, size_t size, uint32_t* crc);
  void (*CopyMem)(void* to, const void* from, size_t size);
  void (*SetMem)(void* to, size_t size, uint8_t value);
  EFI_STATUS (*CreateEventEx)(uint32_t type, EFI_TPL, EFI_EVENT_NOTIFY, const void* context,
                              const EFI_GUID* group, EFI_EVENT*);
};
static_assert(offsetof(EFI_BOOT_SERVICES, LocateProtocol) == 320);
static_assert(sizeof(EFI_BOOT_SERVICES) == 376);

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_STATUS (*GetTime)(EFI_TIME*, void* capabilities);
  EFI_STATUS (*SetTime)(const EFI_TIME*);
  EFI_STATUS (*GetWakeupTime)(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME*);
  EFI_STATUS (*SetWakeupTime)(BOOLEAN enable, const EFI_TIME*);

  void* SetVirtualAddressMap;
  void* ConvertPointer;

  EFI_STATUS (*GetVariable)(const char16_t* name, const EFI_GUID*, uint32_t* attributes,
                            size_t* size, void* data);
  EFI_STATUS (*GetNextVariableName)(size_t* nameSize, char16_t* name, EFI_GUID*);
  EFI_STATUS (*SetVariable)(const char16_t* name, const EFI_GUID*, uint32_t attributes, size_t size,
                            const void* data);

  void* GetNextHighMonotonicCount;
  void (*ResetSystem)(EFI_RESET_TYPE, EFI_STATUS, size_t dataSize, const void* data);

  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  void* QueryVariableInfo;
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  const char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  size_t NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);

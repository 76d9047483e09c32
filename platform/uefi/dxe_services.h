// The DXE services that publish a firmware volume and start its drivers.
#pragma once

#include <cstddef>

#include "platform/uefi/system_table.h"
#include "platform/uefi/types.h"

// A configuration table, not a protocol.
struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;

  EFI_TABLE_HEADER Hdr;
  void* MemorySpaceServices[7];
  void* IoSpaceServices[6];
  EFI_STATUS (*Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS (*ProcessFirmwareVolume)(const void* volume, size_t size, EFI_HANDLE* handle);
};
static_assert(offsetof(EFI_DXE_SERVICES, Dispatch) == 128);
static_assert(offsetof(EFI_DXE_SERVICES, ProcessFirmwareVolume) == 152);

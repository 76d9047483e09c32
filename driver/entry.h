#pragma once

#include "platform/uefi/system_table.h"

// The image's entry point. After a failure nothing of the driver remains in the firmware.
EFI_STATUS SetupDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

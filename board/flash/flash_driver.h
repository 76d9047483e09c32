// The board's flash driver. One copy is resident, and every update file carries another.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// Also tells later flash drivers which board this is.
EFI_STATUS StartResidentFlashDriver();

// The entry point of flash_driver.efi, the copy in an update file.
EFI_STATUS FlashDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

}  // namespace board

// A probe is a UEFI application that a system test boots. It reports through DebugPrint.
#pragma once

#include "platform/uefi/system_table.h"

EFI_STATUS ProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

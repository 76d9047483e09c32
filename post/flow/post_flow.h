// The power-on flow: countdown, hot keys, then setup or boot.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

// Enter setup instead of booting. Notify functions set it, too.
extern volatile bool gSetupRequested;

// POST messages may be written; false while setup runs.
extern bool gPostOutputEnabled;

// Cancelled and closed before setup or a boot option starts, when it is set.
extern EFI_EVENT gBootFlowTimer;

// How many calls of `RunPostFlow` are under way; a boot option may call it again.
extern uint64_t gPostEntryCount;

// Returns only from a nested call, or when boot flow 7 leaves the boot to the firmware.
EFI_STATUS RunPostFlow();

// Start-up hook: prepares the POST text window and honours `OsIndications`.
void InitPostState();

void CancelBootFlowTimer();

// Hook: tells other drivers that the boot menu was used, then boots its selection.
void BootFromBbsPopup();

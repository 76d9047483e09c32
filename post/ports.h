// What POST and the boot manager need from the layers above.
#pragma once

#include "platform/uefi/types.h"

// Runs the graphical setup until it is left. Does not return when setup resets the machine.
// EFI_UNSUPPORTED when there is no display, or it has no graphics mode to show setup in.
EFI_STATUS RunGraphicalSetup();

// Tells other drivers and the hooks that setup is being entered; acts once per boot.
void SignalSetupEnter();

// Runs the command that a form's submenu entry with this id stands for, if there is one.
void RunSpecialAction(uint16_t id);

// Releases the setup data model and the caches of a setup run, and returns `status`.
EFI_STATUS StopSetupDriver(EFI_STATUS status);

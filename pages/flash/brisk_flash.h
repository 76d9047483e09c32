// Brisk Flash, the firmware update.
#pragma once

#include <cstdint>

// Whether the machine was started to be flashed or recovered, and so has no setup pages.
bool IsFlashBootMode();

// Whether an earlier boot asked for Brisk Flash.
bool IsBriskFlashRequested();

// Opens its page, which then runs in the main loop. Only an administrator gets there.
void EnterBriskFlash();

// Has the next start open Brisk Flash.
bool RequestBriskFlash(bool requested);

// From an update file in memory to the reset. These return only when nothing was written or the
// write failed, and have told the user so.
#pragma once

#include "platform/runtime/buffer.h"

enum class UpdateSource { Drive, Internet };

// Checks the file, shows what it is, asks, and writes it.
void OfferFirmwareUpdate(ByteView file, UpdateSource source);

// Writes the capsule of a start for a flash update, without asking.
void FlashCapsuleFromHob();

[[noreturn]] void ResetMachineCold();

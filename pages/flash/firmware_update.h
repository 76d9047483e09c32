// From an update file in memory to the reset. These return only when nothing was written or the
// write failed, and have told the user so.
#pragma once

#include <string_view>

#include "platform/runtime/buffer.h"

enum class UpdateSource { Drive, Internet };

// Checks the file, shows what it is, asks, and writes it. A file from a drive has its name shown
// behind the folder in the path line while it is written.
void OfferFirmwareUpdate(ByteView file, UpdateSource source, std::u16string_view fileName = {});

// Writes the capsule of a start for a flash update, without asking.
void FlashCapsuleFromHob();

[[noreturn]] void ResetMachineCold();

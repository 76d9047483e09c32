// Update files: where their image and their flash driver are.
#pragma once

#include "platform/protocols/firmware_capsule.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Starts the file's own flash driver in place of any other. When the file has none, the
// firmware refuses to load it, or the present ones cannot be searched, the present one stays.
EFI_STATUS CheckCapsuleImage(ByteView file);

// The first firmware capsule that an earlier boot phase left in memory; empty when there is none.
ByteView FindCapsuleInHob();

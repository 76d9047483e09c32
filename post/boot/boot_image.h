// From the device path of a boot option to a loaded image.
#pragma once

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Completes a short-form path and loads it. Failing that, has the device's driver repair it, and
// then looks for the removable-media file on the device. A refusal by Secure Boot is shown.
EFI_STATUS LoadBootImage(ByteView path, EFI_HANDLE& image);

// Tells the user of EFI_SECURITY_VIOLATION, and of no other status.
void ShowSecureBootViolation(EFI_STATUS status);

// Reading the files of the firmware's own volumes.
#pragma once

#include "platform/runtime/buffer.h"
#include "platform/uefi/firmware_volume.h"

// One section of a file in one volume.
EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file,
                         EFI_SECTION_TYPE type, size_t instance, Buffer& section);

// The file's first raw section, from the first volume that has it; empty when none has.
Buffer ReadFvRawSection(const EFI_GUID& file);

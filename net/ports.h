// What the network stack needs from the layers above it.
#pragma once

#include <string_view>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Stores a file in the root folder of a volume. Nothing is left of an earlier file of that name.
EFI_STATUS WriteDownloadedFile(EFI_HANDLE volume, std::u16string_view name, ByteView contents);

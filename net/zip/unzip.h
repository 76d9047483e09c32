// The firmware archive: a ZIP file whose first entry is the image.
#pragma once

#include <string>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// The entry must be deflated and not empty, with its sizes and CRC in its local header. `name`
// receives the last part of its name. Whatever is wrong with an archive gives EFI_CRC_ERROR, and a
// failure leaves both results alone.
EFI_STATUS UnzipRom(ByteView archive, Buffer& rom, std::u16string& name);

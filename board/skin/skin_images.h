#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the image protocol. A package is a firmware file in the format of tools/pack_skin.py;
// one is loaded at a time.
EFI_STATUS StartSkinImages();

}  // namespace board

#pragma once

#include "platform/runtime/buffer.h"

namespace sim {

// The driver's string packages, as the build packs them into its image.
ByteView GetDriverStrings();

}  // namespace sim

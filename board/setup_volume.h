#pragma once

#include "platform/runtime/buffer.h"

namespace board {

// setup.fv, which the build embeds: the driver with its setup data, the fonts, skin and logos.
ByteView GetSetupVolume();

}  // namespace board

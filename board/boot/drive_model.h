#pragma once

#include <string>

#include "platform/runtime/buffer.h"

namespace board {

// What the drive on this device path calls itself; "Drive" when it does not say.
std::string GetDriveModel(ByteView devicePath);

}  // namespace board

// MD5 (RFC 1321). CHAP prescribes it; nothing else should use it.
#pragma once

#include <array>

#include "platform/runtime/buffer.h"

using MD5_DIGEST = std::array<uint8_t, 16>;

// Leaves no copy of the message behind.
MD5_DIGEST Md5Hash(ByteView message);

// Reading ASCII text that comes from outside, and so has no terminator.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/buffer.h"

inline std::string_view AsAscii(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The text without any of these characters at its start.
std::string_view SkipAny(std::string_view text, std::string_view characters);

// Removes `prefix` when the text begins with it.
bool TakePrefix(std::string_view& text, std::string_view prefix);

// Removes the leading digits. A number that is too large reads as the largest.
std::optional<uint64_t> TakeDecimal(std::string_view& text);

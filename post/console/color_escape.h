// Colour escapes in POST text: ESC [ intensity ; foreground ; background m
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct COLOR_ESCAPE {
  size_t end;  // position of the closing 'm', counted from the ESC
  std::optional<uint8_t> intensity;
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;  // the number before the 'm', so also a lone number
};

// The escape that `text` starts with, if it starts with one.
std::optional<COLOR_ESCAPE> ParseColorEscape(std::u16string_view text);

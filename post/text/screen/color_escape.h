// Colour sequences inside texts: ESC [ intensity ; foreground ; background m.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct ColorEscape {
  size_t length = 0;  // Up to and including the 'm'.
  std::optional<uint8_t> intensity;
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;  // The number before the 'm', so also a lone number.

  // `attribute` with the given parts replaced.
  uint8_t Apply(uint8_t attribute) const;
};

// The sequence that `text` starts with, if any.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);

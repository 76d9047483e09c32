#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/color.h"

// A text with its colour escapes taken out and turned into colour changes.
struct COLOURED_TEXT {
  struct CHANGE {
    size_t index;  // of the first UTF-16 unit in the new colour
    SkColor colour;
  };

  std::u16string text;
  std::vector<CHANGE> changes;
};

// An escape is ESC "[", or "\x1b[" spelled out, then numbers separated by ";", then "m". The
// numbers 30 to 45 name colours, any other means black, and none at all changes nothing.
// An escape without its "m" ends the text.
COLOURED_TEXT ParseColouredText(std::u16string_view text);

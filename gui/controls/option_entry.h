// The two special forms that the text of an option can take.
#pragma once

#include <optional>
#include <string_view>

#include "gui/widgets/widget_value.h"
#include "platform/gfx/color.h"

// "[:C,LL,AARRGGBB,AARRGGBB]text": the length, the text colour and the background, in capital
// hexadecimal digits. Any other character counts as 0, and the separators may be anything.
struct COLOURED_ENTRY {
  std::u16string_view text;
  SkColor colour = 0;
  SkColor background = 0;
};
std::optional<COLOURED_ENTRY> ParseColouredEntry(std::u16string_view entry);

// "[:K,LL,C    ]text" as the last of three entries is no option. Unless K is 'N', it turns a combo
// box into a plain display of its text, which is red when C is 'R'.
struct OPTION_MARKER {
  bool inForce = false;
  std::u16string_view text;
  SkColor colour = 0;
};
std::optional<OPTION_MARKER> FindOptionMarker(const OPTION_LIST& options);

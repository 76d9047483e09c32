// The desktop's tool tip, shown beside the pointer.
#pragma once

#include <cstdint>
#include <string_view>

// Shows nothing when the pointer is close to the right or the bottom edge of the screen.
void ShowPointerTip(std::u16string_view text, int32_t width);
// The same, but there the tip moves to the right edge.
void ShowPointerTipOnScreen(std::u16string_view text, int32_t width);
void HidePointerTip();

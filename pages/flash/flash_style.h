// What the browser and the update dialogs add to the shared theme.
#pragma once

#include "pages/theme/theme.h"

namespace FlashStyle {

inline constexpr auto kText = theme::Line(theme::kSmallSize, theme::kText);
inline constexpr auto kCaption = theme::Line(theme::kSmallSize, theme::kMutedText);
inline constexpr auto kChipIcon = theme::Picture(SkinImage::FirmwareChip);

}  // namespace FlashStyle

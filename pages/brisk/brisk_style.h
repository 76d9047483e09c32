// What the panels of Brisk Mode have in common.
#pragma once

#include "pages/model/page_display.h"
#include "pages/theme/theme.h"

namespace brisk {

inline constexpr auto kHeading = theme::Paragraph(16, theme::kCyan);
inline constexpr auto kValue = theme::Paragraph(12, kColorWhite);
inline constexpr auto kAdvice = theme::Paragraph(13, theme::kMutedText);
inline constexpr auto kButton =
    theme::Extend(theme::kButton, {{Attribute::TextSize, theme::kSmallSize},
                                   {Attribute::Background, theme::kField},
                                   {Attribute::HoverBackground, theme::kFieldHover}});

// The `onEvent` of a control that gets the focus back after the popup that it opens.
inline void RememberFocus(GUI_NODE& control, WIDGET_EVENT& event) {
  if (event.code == EventCode::Activate) gFormFocusControl = &control;
}

constexpr ROW_BEHAVIOUR Runs(void (*action)()) {
  return {.onActivate = action, .onEvent = RememberFocus};
}

}  // namespace brisk

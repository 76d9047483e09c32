// The colours of the text-mode controls.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

// UEFI text attributes. Backgrounds are already shifted: a cell is `foreground | background`.
struct COLOR_SCHEME {
  uint8_t textBackground;  // text that takes no input
  uint8_t textForeground;
  uint8_t menuBackground;  // menu lists, date and time
  uint8_t menuForeground;
  uint8_t selectedBackground;  // the focused item, the field being edited
  uint8_t selectedForeground;
  uint8_t normalBackground;  // values of controls without the focus
  uint8_t normalForeground;
  uint8_t spareBackground;
  uint8_t focusedPromptForeground;
  uint8_t promptForeground;
  uint8_t editBackground;  // inline string editing
  uint8_t editForeground;
  uint8_t popupForeground;  // popups, message boxes, text entry, POST menus
  uint8_t popupBackground;
};

// The default scheme. A text page may change the backgrounds while it draws.
extern COLOR_SCHEME gColorScheme;

// Default of the colour scheme hook.
EFI_STATUS GetColorScheme(COLOR_SCHEME* scheme);

// The scheme as the board's hooks have it.
COLOR_SCHEME RunColorSchemeHook();

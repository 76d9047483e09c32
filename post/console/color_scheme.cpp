#include "post/console/color_scheme.h"

#include "engine/hooks/hooks.h"
#include "platform/uefi/console.h"

COLOR_SCHEME gColorScheme = {
    .textBackground = EFI_BACKGROUND_LIGHTGRAY,
    .textForeground = EFI_DARKGRAY,
    .menuBackground = EFI_BACKGROUND_LIGHTGRAY,
    .menuForeground = EFI_BLUE,
    .selectedBackground = EFI_BACKGROUND_LIGHTGRAY,
    .selectedForeground = EFI_WHITE,
    .normalBackground = EFI_BACKGROUND_LIGHTGRAY,
    .normalForeground = EFI_BLUE,
    .spareBackground = EFI_BACKGROUND_LIGHTGRAY,
    .focusedPromptForeground = EFI_WHITE,
    .promptForeground = EFI_BLUE,
    .editBackground = EFI_BACKGROUND_BLUE,
    .editForeground = EFI_WHITE,
    .popupForeground = EFI_WHITE,
    .popupBackground = EFI_BACKGROUND_BLUE,
};

EFI_STATUS GetColorScheme(COLOR_SCHEME* scheme) {
  if (scheme) *scheme = gColorScheme;
  return EFI_SUCCESS;
}

COLOR_SCHEME RunColorSchemeHook() {
  COLOR_SCHEME scheme{};
  RunHookWithResult(HookColorScheme, GetColorScheme, &scheme);
  return scheme;
}

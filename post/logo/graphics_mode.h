// The resolution of the POST screen.
#pragma once

#include <cstddef>

struct SCREEN_SIZE {
  size_t width = 0;
  size_t height = 0;

  bool operator==(const SCREEN_SIZE&) const = default;
};

// The current mode of `gGraphicsOutput`; 0 by 0 without one.
SCREEN_SIZE GetScreenResolution();

// Sets the mode nearest to the size; of two equally near ones, the later.
void SetClosestGraphicsMode(SCREEN_SIZE size);

// Whether the stored settings ask for the logo in the display's native mode.
bool WantsNativeResolution();

// Sets the display's native mode when setup asks for that, and 1024x768 for a display that does
// not describe itself. Leaves the screen black.
void SelectNativeGopMode();

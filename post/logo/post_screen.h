// The two faces of POST: the logo screen and the text screen.
#pragma once

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"
#include "post/logo/graphics_mode.h"

// Hook: draws the logo and the badges, and publishes them as the boot graphics.
void ShowPostLogo();

// At least 3840 pixels wide or 2160 high.
bool IsUhdScreen();

// Draws a picture file unscaled, at the bottom of the screen.
void DrawFullScreenLogo(ByteView picture);

// Hook: on a 4K screen, draws the full-screen logo.
void ShowUhdPostLogo();

// Draws the text screen: the POST image with the text window below it.
void DrawPostScreen();

// Clears the graphics screen, and notes in the boot graphics table that the logo is gone.
void EraseLogo();

struct SCREEN_CAPTURE {
  Buffer pixels;  // empty when there was no logo screen to keep
  SCREEN_SIZE size;
};

// Keeps the logo screen, for a dialog that is about to cover it.
SCREEN_CAPTURE CaptureGraphicsScreen();

// Brings the POST screen back after such a dialog, whichever face it has by now.
void RestoreScreenCapture(SCREEN_CAPTURE capture);

#pragma once

#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"

// Brings the toolkit up in the display's current mode: screen size and scale factors, screen
// surface, pointer device, skin package, fonts, and the desktop with its roots, tool tip and
// cursor. Nothing is drawn before the first loop pass. Without the board's pointer protocol the
// result is EFI_NOT_FOUND and only the screen size and scale factors have been set.
EFI_STATUS StartToolkit(EFI_GRAPHICS_OUTPUT_PROTOCOL* display);

// Destroys the scene, clears the screen, stops the pointer device and releases the skin, images,
// fonts and every service, so that StartToolkit can run again. Drop your Refs first.
void StopToolkit();

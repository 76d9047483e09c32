// Console bring-up, and the switches between the text and the graphics screen.
#pragma once

#include <string>

#include "platform/protocols/console_control.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"
#include "resources/string_ids.h"

// The graphics output that the POST screen is drawn on, or null.
extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;

// Null until the console has been brought up.
extern EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl;

// The POST screen is the logo screen rather than the text screen.
extern bool gLogoShown;

// Watches for the console protocols and brings the console up once all of them are present.
EFI_STATUS RegisterConsoleNotifications();
void UnregisterConsoleNotifications();

// Chooses the text geometry, asks for the POST password, shows the POST screen and starts the
// hot-key timer. Acts once.
void InitializeConsole();

// Takes `gGraphicsOutput` from the displays that have a device path, or null when there is none.
// A search that fails keeps the one that is known.
void RefreshGraphicsOutput();

// Selects the console mode that has the text screen's geometry, else 80x24.
EFI_STATUS SelectTextMode();

// The same, only when the console is in another mode.
void EnsureTextMode();

// Selects the text mode when the console is larger than the text screen in both directions.
void LeaveOversizedTextMode();

// Gives the text screen the size of the console's current mode, as far as the buffer allows.
void AdoptConsoleGeometry();

// Through the console control, where there is one.
void SwitchConsoleToText();
void SwitchConsoleToGraphics();

void ClearGraphicsScreen();

// One of the driver's own strings for the text console: in the display language, or in English
// where the console's TestString refuses it and the HII font lacks some of its glyphs too.
std::u16string GetConsoleString(StringId id);

// Writes the string straight to the console, on a row of its own.
void WriteConsoleMessage(StringId id);

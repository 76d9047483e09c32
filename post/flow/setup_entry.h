// What the framework does when setup is entered or left.
#pragma once

#include <string>
#include <string_view>

// Fills in a format that takes three version numbers and a year, all in hexadecimal: the
// board's when it gives them, else the framework's own.
std::u16string FormatVersionLine(std::u16string_view format);

// Does so to the version line of the setup screen, in every language.
void UpdateSetupVersionString();

// Hook: makes the board's main forms top-level pages and hides its container forms.
void MarkSetupEntryPages();

// Hooks that run before setup resets the machine.
void ClearCmosFlag84();
void SetSataDeviceFeatures();

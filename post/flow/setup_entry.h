// What the framework does when setup is entered or left.
#pragma once

// Fills in the version line of the setup screen, in every language.
void UpdateSetupVersionString();

// Hook: makes the board's main forms top-level pages and hides its container forms.
void MarkSetupEntryPages();

// Hooks that run before setup resets the machine.
void ClearCmosFlag84();
void SetSataDeviceFeatures();

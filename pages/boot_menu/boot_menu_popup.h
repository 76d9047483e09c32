// The popup from which a device is booted without leaving setup first.
#pragma once

void ShowBootMenu();

// Only in Brisk Mode, and only on a board whose `SIBoardItemControl` asks for it.
void HandleHotKeyF8();

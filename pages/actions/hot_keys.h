#pragma once

// Gives gSetupHotKeys its table.
void InstallSetupHotKeys();

void HandleHotKeyF1();

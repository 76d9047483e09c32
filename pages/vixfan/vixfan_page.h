// The page on which the fans' profiles are chosen and their manual curves dragged.
#pragma once

void OpenVixFanPage();

// Only in Brisk Mode and Advanced Mode.
void HandleHotKeyF6();

// Hook functions that keep the board's other drivers informed, or act on their wishes.
#pragma once

void ResetOnRequest();
void SignalConsoleReadyEvent();

// On a 4K screen, covers the full-screen logo with a black picture of its size.
void ShowUhdBoardLogo();

void NotifySetupEnterProtocol();
void NotifyBootStart();
void NotifyBootReturn();

// Starts an operating system's boot manager from a fixed disk, when another driver asks for that.
void CheckOsBootManagerPath();

void IncrementUpdateCount();

// The keys of the POST screen, and the protocol through which other drivers poll them.
#pragma once

#include "platform/uefi/types.h"

// Implementations of the hot-key hook.
void CheckPostHotKeys(EFI_EVENT event, void* context);
void ForwardPostKeyCheck(EFI_EVENT event, void* context);

// Runs the hot-key hook once.
void CheckHotKeysNow();

// Runs the hot-key hook every half second, until it is stopped.
void StartHotKeyTimer();
void StopHotKeyTimer();

void InstallPostHotKeyProtocol();
void UninstallPostHotKeyProtocol();

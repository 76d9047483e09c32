// The keys of the POST screen, and the protocol through which other drivers poll them.
#pragma once

#include "platform/uefi/types.h"

// Implementations of the hot-key hook.
void CheckPostHotKeys(EFI_EVENT event, void* context);
void ForwardPostKeyCheck(EFI_EVENT event, void* context);

// Setup was asked for, or a boot flow chosen; further keys are left alone.
bool IsPostDecided();

// Runs the hot-key hook once; the first can serve as a notify function.
void RunHotKeyHook(EFI_EVENT event, void* context);
void CheckHotKeysNow();

// Runs the hot-key hook every half second, until it is stopped.
void StartHotKeyTimer();
void StopHotKeyTimer();

void InstallPostHotKeyProtocol();
void UninstallPostHotKeyProtocol();

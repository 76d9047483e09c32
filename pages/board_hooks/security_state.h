// Hook functions that bring what the forms show about Secure Boot and the TPM up to date.
#pragma once

// Writes `SecureVarPresent`, one KeyState for each key, unless a key variable is malformed.
void SyncSecureBootKeys();

void UpdatePcrBitmap();

// Shows in `SecureBootSetup` whether the host enforces Secure Boot now, as the board wrote it at
// this boot. Only the host decides it, so no kept value may stand in for it.
void SyncSecureBootEnforcement();

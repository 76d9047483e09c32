// Hook functions that bring what the forms show about Secure Boot and the TPM up to date.
#pragma once

// Writes `SecureVarPresent`, one KeyState for each key, unless a key variable is malformed.
void SyncSecureBootKeys();

void UpdatePcrBitmap();

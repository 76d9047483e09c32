// Hook functions for `AmdSetup`, the processor's own settings. They keep copies for code that is
// specific to one model to compare, and change nothing.
#pragma once

// At setup entry; each acts on its own processor model only.
void BindAmdSetupModel00();
void BindAmdSetupModel10();
void BindAmdSetupModel70();

// Before the reset that follows a save.
void RefreshAmdSetupVariable();

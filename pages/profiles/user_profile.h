#pragma once

#include "platform/protocols/setup_extension.h"

// Runs the page that saves and loads profiles on USB drives, until it is left. What a profile holds
// is the callback's business. EFI_LOAD_ERROR, after a message, when there is no USB drive.
EFI_STATUS LaunchUserProfile(ProfileCallback callback);

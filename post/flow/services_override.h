// The optional component that takes over the POST dialogs and the password prompt.
#pragma once

#include "platform/protocols/post_services.h"
#include "platform/uefi/types.h"

// Hands the override the framework's current state. Fails when there is no override.
EFI_STATUS SyncPostServicesOverride();

// The override, freshly synchronised, or null.
PostServicesOverrideProtocol* GetPostServicesOverride();

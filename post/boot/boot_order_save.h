#pragma once

#include "platform/uefi/types.h"

// Writes everything that setup edited, without asking. EFI_ABORTED when a form refuses the
// submit, and has said so. Otherwise the first error that left a changed value unstored, which
// the caller is to show; the other variables are written all the same.
EFI_STATUS SaveBootOrder();

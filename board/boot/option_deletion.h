#pragma once

#include "platform/uefi/types.h"

namespace board {

// Supplies the choices of "Delete Boot Option": the UEFI options among Boot0000 to Boot000F. The
// setup driver does the deleting.
EFI_STATUS StartOptionDeletion();

}  // namespace board

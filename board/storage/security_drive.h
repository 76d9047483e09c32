#pragma once

#include "platform/uefi/types.h"

namespace board {

// A drive on AHCI port 5 with the ATA security feature set, and no blocks. It comes up locked when
// the option "drive-user-password=TEXT" is given; "drive-master-password=TEXT" adds a master
// password. Setup sends passwords in upper case. Changes last until the next reset.
EFI_STATUS StartSecurityDrive();

}  // namespace board

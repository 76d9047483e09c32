// The board's HTTPS client. It trusts one authority: the certificate in QEMU's configuration file
// "opt/zelt/update-authority". Without that it talks to nobody.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs HTTPS_CLIENT_PROTOCOL and DOWNLOAD_PROGRESS_PROTOCOL.
EFI_STATUS StartHttpsClient();

}  // namespace board

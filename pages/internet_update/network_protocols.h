// The network stack's five protocols, as the update screens hold them.
#pragma once

#include "net/protocols.h"

struct NETWORK_PROTOCOLS {
  EFI_HANDLE handle = nullptr;
  NET_CABLE_PROTOCOL* cable = nullptr;
  NET_PPPOE_PROTOCOL* pppoe = nullptr;
  NET_DNS_PROTOCOL* dns = nullptr;
  NET_HTTP_PROTOCOL* http = nullptr;
  NET_DOWNLOAD_PROTOCOL* download = nullptr;
};

// Installs them the first time, for the rest of the boot, and opens them.
EFI_STATUS InstallNetworkProtocols(NETWORK_PROTOCOLS& protocols);

// Looks a host up with a single query.
#pragma once

#include "net/dns/udp4_pack.h"

struct DNS_CONTEXT {
  EFI_HANDLE ImageHandle = nullptr;
  UDP4_PACK Udp4Pack;
};

// The addresses that the board's HTTPS client uses.
#pragma once

#include <optional>
#include <vector>

#include "platform/uefi/network.h"

namespace board {

struct IP_SETTINGS {
  std::vector<EFI_HANDLE> devices;  // to be tried in turn
  EFI_IPv4_ADDRESS station;
  EFI_IPv4_ADDRESS subnetMask;
  EFI_IPv4_ADDRESS gateway;  // 0.0.0.0 when there is none
};

// Nothing until IP_CONFIG_PROTOCOL has been called.
const std::optional<IP_SETTINGS>& GetIpSettings();

// Installs IP_CONFIG_PROTOCOL, and on each network device the older IP4 Config protocol, which the
// host firmware lacks.
EFI_STATUS StartIpConfiguration();

}  // namespace board

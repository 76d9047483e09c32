#include "board/network/ip_configuration.h"

#include <utility>

#include "platform/protocols/https_client.h"
#include "platform/uefi/ip4.h"
#include "platform/uefi/tcp4.h"

namespace board {
namespace {

constexpr EFI_IPv4_ADDRESS kPointToPointMask{{255, 255, 255, 255}};

std::optional<IP_SETTINGS> gSettings;

std::optional<EFI_IPv4_ADDRESS> ParseAddress(std::u16string_view text) {
  return ParseIpv4Address(std::string(text.begin(), text.end()));
}

EFI_STATUS Configure(size_t mode, size_t* port, const char16_t* stationText,
                     const char16_t* maskText, const char16_t* gatewayText, BOOLEAN permanent,
                     IP_CONFIG_PROTOCOL::RESULT*) {
  if (mode != IP_CONFIG_PROTOCOL::kFixedAddresses || permanent) return EFI_UNSUPPORTED;
  const auto station = ParseAddress(stationText);
  const auto mask = ParseAddress(maskText);
  const auto gateway = ParseAddress(gatewayText);
  if (!station || !mask || !gateway) return EFI_INVALID_PARAMETER;

  HANDLE_SEARCH devices = LocateHandles(EFI_TCP4_PROTOCOL::kServiceGuid);
  if (devices.Failed()) return devices.status;
  if (*port != IP_CONFIG_PROTOCOL::kAnyPort) {
    if (*port >= devices.size()) return EFI_NOT_FOUND;
    devices.assign(1, devices[*port]);
  }
  // A link to one peer has no gateway; any that is named is left over from an earlier connection.
  gSettings = {devices, *station, *mask,
               *mask == kPointToPointMask ? EFI_IPv4_ADDRESS{} : *gateway};
  return EFI_SUCCESS;
}

// There is nothing to wait for: the addresses are those that were last set.
EFI_STATUS StartOlderConfig(EFI_IP4_CONFIG_PROTOCOL*, EFI_EVENT done, EFI_EVENT) {
  return gSettings ? gBS->SignalEvent(done) : EFI_NO_MAPPING;
}

EFI_STATUS GetOlderConfigData(EFI_IP4_CONFIG_PROTOCOL*, size_t* size, EFI_IP4_IPCONFIG_DATA* data) {
  if (!gSettings) return EFI_NOT_STARTED;
  const uint32_t routeCount = gSettings->gateway.IsZero() ? 0 : 1;
  const size_t needed = sizeof(*data) + routeCount * sizeof(EFI_IP4_ROUTE_TABLE);
  if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  *data = {gSettings->station, gSettings->subnetMask, routeCount, nullptr};
  if (routeCount != 0) {
    data->RouteTable = new (data + 1) EFI_IP4_ROUTE_TABLE{.GatewayAddress = gSettings->gateway};
  }
  return EFI_SUCCESS;
}

IP_CONFIG_PROTOCOL gIpConfig{Configure};
EFI_IP4_CONFIG_PROTOCOL gOlderConfig{
    StartOlderConfig, [](EFI_IP4_CONFIG_PROTOCOL*) { return EFI_SUCCESS; }, GetOlderConfigData};

}  // namespace

const std::optional<IP_SETTINGS>& GetIpSettings() { return gSettings; }

EFI_STATUS StartIpConfiguration() {
  const HANDLE_SEARCH devices = LocateHandles(EFI_IP4_PROTOCOL::kServiceGuid);
  for (EFI_HANDLE device : devices) InstallProtocol(device, &gOlderConfig);
  const EFI_STATUS status = InstallProtocol(&gIpConfig);
  return devices.Failed() ? devices.status : status;
}

}  // namespace board

// Steps that all of the stack's protocols take with the firmware's network drivers.
#pragma once

#include "net/debug_print.h"
#include "platform/protocols/network_update.h"
#include "platform/uefi/service_child.h"

// What the log says when a step fails.
struct INSTANCE_FAILURE_TEXTS {
  std::string_view noService;
  std::string_view notCreated;
  std::string_view notOpened;
};

EFI_STATUS CreateInstance(ServiceChildBase& child, EFI_HANDLE device, EFI_HANDLE agent,
                          const INSTANCE_FAILURE_TEXTS& texts);

// The devices that offer a service, in pool that the caller frees.
EFI_STATUS ListDevices(const EFI_GUID& service, size_t* count, EFI_HANDLE** handles,
                       std::string_view failureText);

// Gives a UDP or TCP instance the routes that have a gateway, up to the first failure. The last
// gateway tried is left in `lastGateway`.
template <typename Protocol>
EFI_STATUS AddRoutes(Protocol& instance, const ROUTE_TABLE& table, EFI_IPv4_ADDRESS& lastGateway) {
  for (uint32_t index = 0; index < table.RouteCount; ++index) {
    const auto& [subnet, mask, gateway] = table.Routes[index];
    if (gateway.IsZero()) continue;
    const EFI_STATUS status = instance.Routes(&instance, false, &subnet, &mask, &gateway);
    NetDebugPrint("SubnetAddress[%x]=%a\n", index, FormatIpv4Address(subnet));
    NetDebugPrint("SubnetMask[%x]=%a\n", index, FormatIpv4Address(mask));
    NetDebugPrint("GatewayAddress[%x]=%a\n", index, FormatIpv4Address(gateway));
    lastGateway = gateway;
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

// Hands a new context to the caller of a protocol member.
template <typename Context>
EFI_STATUS HandOverContext(Context* made, Context** context) {
  *context = made;
  return LogFailure(made ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES, "Allocate memory fail\n");
}

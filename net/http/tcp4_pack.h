// The TCP connection to the update server's port 80. It proves the way, and carries no data.
#pragma once

#include "platform/protocols/network_update.h"
#include "platform/uefi/service_child.h"
#include "platform/uefi/tcp4.h"

class TCP4_PACK {
 public:
  TCP4_PACK(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask)
      : station_(station), subnetMask_(subnetMask) {}

  // Both wait for as long as the TCP driver's own time-outs allow.
  EFI_STATUS Connect(EFI_HANDLE device, EFI_HANDLE agent, const ROUTE_TABLE* routes);
  EFI_STATUS Disconnect();

 private:
  EFI_STATUS CreateTcp4Instance(EFI_HANDLE device, EFI_HANDLE agent);
  EFI_STATUS DestroyTcp4Instance();
  EFI_STATUS InitializeInstanceData();
  EFI_STATUS ConfigureTcp4Instance();
  EFI_STATUS HTTPAddRoute(const ROUTE_TABLE& routes);
  EFI_STATUS ConnectToServer();
  void WaitFor(Completion& completion);

  EFI_IPv4_ADDRESS station_;
  EFI_IPv4_ADDRESS subnetMask_;
  EFI_TCP4_CONNECTION_TOKEN connectToken_{};
  EFI_TCP4_CLOSE_TOKEN closeToken_{};
  Completion connected_;
  Completion closed_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};

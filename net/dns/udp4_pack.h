// The UDP instance that talks to one DNS server.
#pragma once

#include "platform/protocols/network_update.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/service_child.h"
#include "platform/uefi/udp4.h"

class UDP4_PACK {
 public:
  UDP4_PACK(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask, EFI_IPv4_ADDRESS server);

  EFI_STATUS Connect(EFI_HANDLE device, EFI_HANDLE agent, const ROUTE_TABLE* routes);

  // Each gives up with EFI_TIMEOUT after ten seconds, and leaves no token queued.
  EFI_STATUS DNSTransmit(ByteView datagram);
  EFI_STATUS UDPReceive(Buffer& datagram);

 private:
  EFI_STATUS CreateUdp4Instance(EFI_HANDLE device, EFI_HANDLE agent);
  EFI_STATUS InitializeInstanceData();
  EFI_STATUS ConfigureUdp4Instance();
  EFI_STATUS DNSAddRoute(const ROUTE_TABLE& routes);
  EFI_STATUS WaitFor(EFI_UDP4_COMPLETION_TOKEN& token, const Completion& completion,
                     std::string_view statusFormat);

  EFI_IPv4_ADDRESS subnetMask_;
  EFI_UDP4_SESSION_DATA session_;
  EFI_UDP4_TRANSMIT_DATA transmitData_{};
  EFI_UDP4_COMPLETION_TOKEN transmitToken_{};
  EFI_UDP4_COMPLETION_TOKEN receiveToken_{};
  Completion transmitted_;
  Completion received_;
  ServiceChild<EFI_UDP4_PROTOCOL> udp_;
};

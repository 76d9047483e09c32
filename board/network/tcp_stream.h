// A connection through the host firmware's TCP. A call that makes no progress for 15 seconds ends
// with EFI_TIMEOUT, and so does the connection.
#pragma once

#include "board/network/ip_configuration.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/service_child.h"
#include "platform/uefi/tcp4.h"

namespace board {

class TcpStream {
 public:
  ~TcpStream();

  EFI_STATUS Connect(const IP_SETTINGS& settings, EFI_IPv4_ADDRESS server, uint16_t port);
  EFI_STATUS Write(ByteView bytes);
  // Fills all of `bytes`.
  EFI_STATUS Read(ByteSpan bytes);

 private:
  EFI_STATUS ConnectThrough(EFI_HANDLE device, const EFI_TCP4_CONFIG_DATA& config,
                            EFI_IPv4_ADDRESS gateway);
  EFI_STATUS Await(EFI_STATUS queued, const EFI_TCP4_COMPLETION_TOKEN& token);

  EFI_EVENT event_ = nullptr;
  Completion completion_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};

}  // namespace board

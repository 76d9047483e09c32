// A network device with the firmware's drivers on it, and a test at the other end of the cable.
#pragma once

#include <deque>
#include <list>

#include "platform/uefi/ethernet.h"
#include "platform/uefi/ip4.h"
#include "platform/uefi/tcp4.h"
#include "platform/uefi/udp4.h"
#include "tests/sim/machine.h"

namespace sim {

// Makes instances of one protocol, all of which share one interface.
class NetworkService : Pinned {
 public:
  template <typename Protocol>
  NetworkService(Handles& handles, EFI_HANDLE device, Protocol* protocol,
                 std::function<void()> onDestroy = {})
      : handles_(handles), guid_(Protocol::kGuid), protocol_(protocol), onDestroy_(onDestroy) {
    handles.Install(Protocol::kServiceGuid, binding_.Get(), device);
  }

  size_t children = 0;

 private:
  EFI_STATUS CreateChild(EFI_HANDLE* child);
  EFI_STATUS DestroyChild(EFI_HANDLE child);

  Handles& handles_;
  EFI_GUID guid_;
  void* protocol_;
  std::function<void()> onDestroy_;
  Interface<EFI_SERVICE_BINDING_PROTOCOL> binding_{
      {kMethod<&NetworkService::CreateChild>, kMethod<&NetworkService::DestroyChild>}, this};
};

class NetworkCard : Pinned {
 public:
  static constexpr ETHERNET_ADDRESS kMac{2, 0, 0, 0, 0, 1};

  struct Lease {
    EFI_IPv4_ADDRESS address, mask, router;
  };
  struct SentFrame {
    Duration time;
    Bytes bytes;
  };

  explicit NetworkCard(Machine& machine);

  EFI_HANDLE Handle() const { return handle_; }
  size_t LiveInstances() const;
  bool IsAwaitingDatagram() const { return udpReceive_ != nullptr; }
  // A whole Ethernet frame. It arrives a moment later, if the filter then lets it in.
  void Deliver(Bytes frame);

  // The far end. One that is left empty never answers.
  std::optional<Lease> lease;
  std::function<std::optional<Bytes>(const Bytes& query)> dnsServer;
  EFI_STATUS connectStatus = EFI_SUCCESS;
  std::function<void(const Bytes& frame)> onFrame;

  // What the firmware's drivers were given.
  Bytes dhcpOptions;
  EFI_UDP4_CONFIG_DATA udpConfig{};
  EFI_TCP4_ACCESS_POINT tcpAccess{};
  std::vector<EFI_IPv4_ADDRESS> gateways;
  std::vector<SentFrame> frames;

 private:
  void Later(std::function<void()> action);
  template <typename Token>
  EFI_STATUS Complete(Token* token, EFI_STATUS status = EFI_SUCCESS);
  EFI_STATUS AddRoute(BOOLEAN, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS*,
                      const EFI_IPv4_ADDRESS* gateway);

  EFI_STATUS GetDhcpMode(EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS ConfigureDhcp(const EFI_DHCP4_CONFIG_DATA* config);
  EFI_STATUS StartDhcp(EFI_EVENT done);

  EFI_STATUS GetUdpMode(EFI_UDP4_CONFIG_DATA* config, void*, void*, void*);
  EFI_STATUS ConfigureUdp(const EFI_UDP4_CONFIG_DATA* config);
  EFI_STATUS TransmitDatagram(EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS ReceiveDatagram(EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS CancelDatagram(EFI_UDP4_COMPLETION_TOKEN*);

  EFI_STATUS ConfigureTcp(const EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS Connect(EFI_TCP4_CONNECTION_TOKEN* token);
  EFI_STATUS Close(EFI_TCP4_CLOSE_TOKEN* token);

  EFI_STATUS GetCardMode(EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE* mode);
  EFI_STATUS ConfigureFrames(const EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  EFI_STATUS TransmitFrame(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  EFI_STATUS ReceiveFrame(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  EFI_STATUS CancelFrame(EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);
  void HandOverFrame();

  Machine& machine_;
  EFI_HANDLE handle_;
  EFI_EVENT recycle_ = nullptr;
  bool bound_ = false;
  std::optional<Bytes> datagram_;
  EFI_UDP4_COMPLETION_TOKEN* udpReceive_ = nullptr;
  EFI_UDP4_RECEIVE_DATA udpData_{};
  std::optional<uint16_t> frameFilter_;
  std::deque<Bytes> waitingFrames_;
  Bytes frame_;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* frameReceive_ = nullptr;
  EFI_MANAGED_NETWORK_RECEIVE_DATA frameData_{};

  EFI_IP4_PROTOCOL ip_;
  Interface<EFI_DHCP4_PROTOCOL> dhcp_;
  Interface<EFI_UDP4_PROTOCOL> udp_;
  Interface<EFI_TCP4_PROTOCOL> tcp_;
  Interface<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
  std::list<NetworkService> services_;
};

}  // namespace sim

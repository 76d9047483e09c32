#include "tests/sim/devices/network_card.h"

#include <algorithm>

namespace sim {

EFI_STATUS NetworkService::CreateChild(EFI_HANDLE* child) {
  *child = handles_.Install(guid_, protocol_);
  ++children;
  return EFI_SUCCESS;
}

EFI_STATUS NetworkService::DestroyChild(EFI_HANDLE child) {
  const EFI_STATUS status = handles_.UninstallInterface(child, &guid_, protocol_);
  if (IsError(status)) return status;
  --children;
  if (onDestroy_) onDestroy_();
  return status;
}

NetworkCard::NetworkCard(Machine& machine)
    : machine_(machine),
      handle_(machine.handles.InstallPath(MakePath({PciRootNode(), PciNode(3, 0)}))),
      dhcp_{{kMethod<&NetworkCard::GetDhcpMode>, kMethod<&NetworkCard::ConfigureDhcp>,
             kMethod<&NetworkCard::StartDhcp>},
            this},
      udp_{{.GetModeData = kMethod<&NetworkCard::GetUdpMode>,
            .Configure = kMethod<&NetworkCard::ConfigureUdp>,
            .Routes = kMethod<&NetworkCard::AddRoute>,
            .Transmit = kMethod<&NetworkCard::TransmitDatagram>,
            .Receive = kMethod<&NetworkCard::ReceiveDatagram>,
            .Cancel = kMethod<&NetworkCard::CancelDatagram>,
            .Poll = kAnswer<EFI_SUCCESS>},
           this},
      tcp_{{.Configure = kMethod<&NetworkCard::ConfigureTcp>,
            .Routes = kMethod<&NetworkCard::AddRoute>,
            .Connect = kMethod<&NetworkCard::Connect>,
            .Close = kMethod<&NetworkCard::Close>,
            .Poll = kAnswer<EFI_SUCCESS>},
           this},
      mnp_{{.GetModeData = kMethod<&NetworkCard::GetCardMode>,
            .Configure = kMethod<&NetworkCard::ConfigureFrames>,
            .Transmit = kMethod<&NetworkCard::TransmitFrame>,
            .Receive = kMethod<&NetworkCard::ReceiveFrame>,
            .Cancel = kMethod<&NetworkCard::CancelFrame>},
           this} {
  machine.events.CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, &recycle_);
  Handles& handles = machine.handles;
  services_.emplace_back(handles, handle_, &ip_);
  services_.emplace_back(handles, handle_, dhcp_.Get(), [this] { bound_ = false; });
  services_.emplace_back(handles, handle_, udp_.Get());
  services_.emplace_back(handles, handle_, tcp_.Get());
  services_.emplace_back(handles, handle_, mnp_.Get(), [this] { ConfigureFrames(nullptr); });
}

size_t NetworkCard::LiveInstances() const {
  size_t count = 0;
  for (const NetworkService& service : services_) count += service.children;
  return count;
}

void NetworkCard::Later(std::function<void()> action) { machine_.clock.After(2ms, action); }

template <typename Token>
EFI_STATUS NetworkCard::Complete(Token* token, EFI_STATUS status) {
  if (token == nullptr) return EFI_NOT_FOUND;
  token->Status = status;
  return machine_.events.SignalEvent(token->Event);
}

EFI_STATUS NetworkCard::AddRoute(BOOLEAN, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS*,
                                 const EFI_IPv4_ADDRESS* gateway) {
  gateways.push_back(*gateway);
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::GetDhcpMode(EFI_DHCP4_MODE_DATA* mode) {
  *mode = {};
  if (bound_) {
    *mode = {.State = Dhcp4Bound,
             .ClientAddress = lease->address,
             .RouterAddress = lease->router,
             .SubnetMask = lease->mask};
  }
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::ConfigureDhcp(const EFI_DHCP4_CONFIG_DATA* config) {
  dhcpOptions.clear();
  for (const auto* option : std::span(config->OptionList, config->OptionCount)) {
    Append(dhcpOptions, ToBytes(option, sizeof(*option) + option->Length));
  }
  return EFI_SUCCESS;
}

// A lease of 0.0.0.0 stands for a client that gives up.
EFI_STATUS NetworkCard::StartDhcp(EFI_EVENT done) {
  if (!lease) return EFI_SUCCESS;
  Later([this, done] {
    bound_ = !lease->address.IsZero();
    machine_.events.SignalEvent(done);
  });
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::GetUdpMode(EFI_UDP4_CONFIG_DATA* config, void*, void*, void*) {
  *config = udpConfig;
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::ConfigureUdp(const EFI_UDP4_CONFIG_DATA* config) {
  udpConfig = *config;
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::TransmitDatagram(EFI_UDP4_COMPLETION_TOKEN* token) {
  const auto& [length, bytes] = token->Packet.TxData->FragmentTable[0];
  datagram_ = dnsServer ? dnsServer(ToBytes(bytes, length)) : std::nullopt;
  return Complete(token);
}

EFI_STATUS NetworkCard::ReceiveDatagram(EFI_UDP4_COMPLETION_TOKEN* token) {
  udpReceive_ = token;
  if (!datagram_) return EFI_SUCCESS;
  const auto size = static_cast<uint32_t>(datagram_->size());
  udpData_ = {{}, recycle_, {}, size, 1, {{size, datagram_->data()}}};
  Later([this] {
    udpReceive_->Packet.RxData = &udpData_;
    Complete(std::exchange(udpReceive_, nullptr));
  });
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::CancelDatagram(EFI_UDP4_COMPLETION_TOKEN*) {
  return Complete(std::exchange(udpReceive_, nullptr), EFI_ABORTED);
}

EFI_STATUS NetworkCard::ConfigureTcp(const EFI_TCP4_CONFIG_DATA* config) {
  tcpAccess = config->AccessPoint;
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::Connect(EFI_TCP4_CONNECTION_TOKEN* token) {
  Later([this, token] { Complete(&token->CompletionToken, connectStatus); });
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::Close(EFI_TCP4_CLOSE_TOKEN* token) {
  return Complete(&token->CompletionToken);
}

EFI_STATUS NetworkCard::GetCardMode(EFI_MANAGED_NETWORK_CONFIG_DATA*,
                                    EFI_SIMPLE_NETWORK_MODE* mode) {
  *mode = {.MediaHeaderSize = kEthernetHeaderSize};
  std::ranges::copy(kMac, mode->CurrentAddress.Addr.begin());
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::ConfigureFrames(const EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
  if (config != nullptr) {
    frameFilter_ = config->ProtocolTypeFilter;
    return EFI_SUCCESS;
  }
  frameFilter_.reset();
  waitingFrames_.clear();
  CancelFrame(nullptr);
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::TransmitFrame(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = *token->Packet.TxData;
  if (!frameFilter_) return EFI_NOT_STARTED;
  frames.push_back({machine_.clock.Now(), ToBytes(data.FragmentTable[0].FragmentBuffer,
                                                  data.HeaderLength + data.DataLength)});
  if (onFrame) onFrame(frames.back().bytes);
  return Complete(token);
}

EFI_STATUS NetworkCard::ReceiveFrame(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  if (frameReceive_ != nullptr) return EFI_ACCESS_DENIED;
  frameReceive_ = token;
  Later([this] { HandOverFrame(); });
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCard::CancelFrame(EFI_MANAGED_NETWORK_COMPLETION_TOKEN*) {
  return Complete(std::exchange(frameReceive_, nullptr), EFI_ABORTED);
}

void NetworkCard::Deliver(Bytes frame) {
  Later([this, frame] {
    waitingFrames_.push_back(frame);
    HandOverFrame();
  });
}

void NetworkCard::HandOverFrame() {
  while (frameReceive_ != nullptr && !waitingFrames_.empty()) {
    frame_ = std::move(waitingFrames_.front());
    waitingFrames_.pop_front();
    constexpr size_t kTypeOffset = 2 * sizeof(ETHERNET_ADDRESS);  // after both addresses
    const uint16_t type = frame_[kTypeOffset] << 8 | frame_[kTypeOffset + 1];
    if (frameFilter_ != 0 && frameFilter_ != type) continue;
    frameData_ = {.RecycleEvent = recycle_,
                  .DataLength = static_cast<uint32_t>(frame_.size() - kEthernetHeaderSize),
                  .ProtocolType = type,
                  .DestinationAddress = frame_.data(),
                  .SourceAddress = frame_.data() + sizeof(ETHERNET_ADDRESS),
                  .PacketData = frame_.data() + kEthernetHeaderSize};
    frameReceive_->Packet.RxData = &frameData_;
    Complete(std::exchange(frameReceive_, nullptr));
    return;
  }
}

}  // namespace sim

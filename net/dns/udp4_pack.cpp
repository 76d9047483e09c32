#include "net/dns/udp4_pack.h"

#include "net/addresses.h"
#include "net/instances.h"
#include "platform/uefi/events.h"

namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint8_t kTimeToLive = 64;
constexpr uint64_t kPatience = 10 * kTimerSecond;
// Every poll is logged, so they must not come at the processor's pace.
constexpr size_t kPollMicroseconds = 20'000;

}  // namespace

UDP4_PACK::UDP4_PACK(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask, EFI_IPv4_ADDRESS server)
    : subnetMask_(subnetMask), session_{station, 0, server, kDnsPort} {}

EFI_STATUS UDP4_PACK::Connect(EFI_HANDLE device, EFI_HANDLE agent, const ROUTE_TABLE* routes) {
  NetDebugPrint("Open UDP4 Protocol\n");
  NetDebugPrint("DeviceHandle=%x\n", device);
  EFI_STATUS status = LogFailure(CreateUdp4Instance(device, agent), "Open Udp4 Protocol Fail\n");
  if (!IsError(status)) {
    status = LogFailure(InitializeInstanceData(), "Initialize UDP4 Instance Data Fail\n");
  }
  if (!IsError(status))
    status = LogFailure(ConfigureUdp4Instance(), "Configure UDP4 Instance Fail\n");
  if (!IsError(status) && routes)
    status = LogFailure(DNSAddRoute(*routes), "DNS add route table fail\n");
  if (IsError(status)) {
    LogFailure(udp_.Close(), "gBS->CloseProtocol(Udp4) = %r\n");
    LogFailure(udp_.Destroy(), "UdpSb->DestroyChild() = %r\n");
    return status;
  }

  EFI_UDP4_CONFIG_DATA config{};
  udp_->GetModeData(udp_.Get(), &config, nullptr, nullptr, nullptr);
  session_.SourcePort = config.StationPort;
  NetDebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config.StationPort);
  return EFI_SUCCESS;
}

EFI_STATUS UDP4_PACK::CreateUdp4Instance(EFI_HANDLE device, EFI_HANDLE agent) {
  return CreateInstance(udp_, device, agent,
                        {"Locate Udp4 Binding Protocol Fail\n", "Create Udp Instance Fail\n",
                         "Open Udp Protocol Fail Status = %r\n"});
}

EFI_STATUS UDP4_PACK::InitializeInstanceData() {
  NetDebugPrint("Initialize UDP4 Instance Data\n");
  const EFI_STATUS status = LogFailure(transmitted_.Create(transmitToken_.Event),
                                       "CreateEvent TransmitCallback error, Status = %r\n");
  if (IsError(status)) return status;
  return LogFailure(received_.Create(receiveToken_.Event),
                    "CreateEvent ReceiveCallback error, Status = %r\n");
}

EFI_STATUS UDP4_PACK::ConfigureUdp4Instance() {
  NetDebugPrint("Configure UDP4 Instance\n");
  const EFI_UDP4_CONFIG_DATA config{
      .AcceptBroadcast = true,
      .AllowDuplicatePort = true,
      .TimeToLive = kTimeToLive,
      .StationAddress = session_.SourceAddress,
      .SubnetMask = subnetMask_,
      .RemoteAddress = session_.DestinationAddress,
      .RemotePort = kDnsPort,
  };
  return LogFailure(udp_->Configure(udp_.Get(), &config), "UDP Configure Fail\n");
}

EFI_STATUS UDP4_PACK::DNSAddRoute(const ROUTE_TABLE& routes) {
  return LogFailure(AddRoutes(*udp_.Get(), routes, gNetGateway),
                    "Udp Add Route Fail, Status = %r\n");
}

EFI_STATUS UDP4_PACK::DNSTransmit(ByteView datagram) {
  if (!udp_) return EFI_NOT_STARTED;
  const auto size = static_cast<uint32_t>(datagram.size());
  NetDebugDump("DNS TransferData = ", datagram);
  NetDebugPrint("Udp4Pack->TxData.DataLength = %d\n", size);

  transmitData_ = {&session_, nullptr, size, 1, {{size, const_cast<uint8_t*>(datagram.data())}}};
  transmitToken_.Packet.TxData = &transmitData_;
  transmitToken_.Status = EFI_NOT_READY;
  transmitted_.Clear();
  const EFI_STATUS status = udp_->Transmit(udp_.Get(), &transmitToken_);
  if (IsError(status)) return status;
  return WaitFor(transmitToken_, transmitted_, "Udp4Pack->TransmitToken.Status = %r\n");
}

EFI_STATUS UDP4_PACK::UDPReceive(Buffer& datagram) {
  NetDebugPrint("UDPReceive()\n");
  receiveToken_.Packet.RxData = nullptr;
  receiveToken_.Status = EFI_NOT_READY;
  received_.Clear();
  EFI_STATUS status =
      LogFailure(udp_->Receive(udp_.Get(), &receiveToken_), "DNSReceive failed: %r\n");
  if (IsError(status)) return status;
  status = WaitFor(receiveToken_, received_, "Udp4pack->ReceiveToken.Status = %r\n");

  const EFI_UDP4_RECEIVE_DATA* data = receiveToken_.Packet.RxData;
  if (IsError(receiveToken_.Status) || !data) return IsError(status) ? status : EFI_DEVICE_ERROR;
  NetDebugPrint("UDP DEBUG: Rx Flag is set\n");
  if (data->FragmentCount != 0) {
    const auto& [length, bytes] = data->FragmentTable[0];
    datagram = Buffer::Copy({static_cast<const uint8_t*>(bytes), length});
  }
  gBS->SignalEvent(data->RecycleSignal);
  return EFI_SUCCESS;
}

EFI_STATUS UDP4_PACK::WaitFor(EFI_UDP4_COMPLETION_TOKEN& token, const Completion& completion,
                              std::string_view statusFormat) {
  for (Deadline deadline(kPatience); !completion.Done();) {
    if (deadline.Passed()) {
      udp_->Cancel(udp_.Get(), &token);
      return EFI_TIMEOUT;
    }
    udp_->Poll(udp_.Get());
    NetDebugPrint(statusFormat, token.Status);
    if (!completion.Done()) gBS->Stall(kPollMicroseconds);
  }
  return token.Status;
}

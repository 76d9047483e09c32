#include "net/pppoe/pppoe_context.h"

#include <algorithm>
#include <tuple>

#include "net/instances.h"
#include "net/pppoe/pppoe_client.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/pppoe_data.h"
#include "platform/uefi/events.h"

namespace {

constexpr uint64_t kTickPeriod = 500 * kTimerMillisecond;
constexpr uint16_t kEveryType = 0;
constexpr uint16_t kDelayPort = 0xEB;
constexpr int kDelayReads = 10;

PPPOE_DATA gPppoeData;

// A frame on its way out. It may outlive the context, and ends with its token.
struct PENDING_FRAME {
  ~PENDING_FRAME() {
    if (token.Event) gBS->CloseEvent(token.Event);
  }

  EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
  EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
  EthernetFrame bytes;
};

void PPPOE_Transmit_Done(EFI_EVENT, void* frame) { delete static_cast<PENDING_FRAME*>(frame); }

void WaitBriefly() {
  for (int read = 0; read < kDelayReads; ++read) ReadPort8(kDelayPort);
  PauseProcessor();
}

EthernetFrame RebuildFrame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data) {
  const auto view = [](const void* bytes, size_t size) {
    return ByteView(static_cast<const uint8_t*>(bytes), size);
  };
  EthernetFrame frame;
  frame.Bytes(view(data.DestinationAddress, sizeof(ETHERNET_ADDRESS)));
  frame.Bytes(view(data.SourceAddress, sizeof(ETHERNET_ADDRESS))).U16Be(data.ProtocolType);
  frame.Bytes(view(data.PacketData, std::min<size_t>(data.DataLength, frame.Room())));
  return frame;
}

void LogAddress(std::string_view name, const ETHERNET_ADDRESS& mac) {
  NetDebugPrint("IpConfigPtr->%a = %X %X %X %X %X %X\n", name, mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
}

}  // namespace

PPPOE_CONTEXT::PPPOE_CONTEXT() = default;

PPPOE_CONTEXT::~PPPOE_CONTEXT() { Stop(); }

EFI_STATUS PPPOE_CONTEXT::Init(EFI_HANDLE controller, EFI_HANDLE agent, PPPOE_CONFIG_DATA& config) {
  agent_ = agent;
  EFI_STATUS status =
      LogFailure(PPPOE_Environment_Init(controller), "PPPOE Environment Init Fail = %r\n");
  if (IsError(status)) return status;

  NetDebugPrint("Init PPPOE Address\n");
  client_ =
      std::make_unique<PppoeClient>(ToEthernetAddress(cardMode_.CurrentAddress), config,
                                    [this](ByteView frame) { return PPPOE_Send_Frame(frame); });
  NetDebugPrint("End init environment\nInit Event Start\n");
  const auto tick = [](EFI_EVENT, void* client) { static_cast<PppoeClient*>(client)->Tick(); };
  status = CreateTimer(timer_, tick, client_.get(), TimerPeriodic, kTickPeriod);
  if (IsError(LogFailure(status, "Init create Callback event = %r\n"))) return status;
  NetDebugPrint("PPPOE Environment Success\n");
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_CONTEXT::PPPOE_Environment_Init(EFI_HANDLE controller) {
  NetDebugPrint("PPPOE Environment Init\n");
  EFI_STATUS status =
      CreateInstance(mnp_, controller, agent_,
                     {"Locate Mnp Service Binding Fail = %r\n", "Create Mnp Child Fail= %r\n",
                      "Open Mnp Protocol Fail= %r\n"});
  if (IsError(status)) return status;
  status = CreateInstance(ip_, controller, agent_,
                          {"Locate Ip Service Binding Protocol Fail= %r\n",
                           "Create Ip Child Handle Fail = %r\n", "Open Ip Protocol Fail= %r\n"});
  if (IsError(status)) return status;

  NetDebugPrint("Include Mnp Configuration Table\n");
  status = LogFailure(PPPOE_Mnp_Configure(kPppoeDiscoveryType),
                      "Include Mnp Configuration Table Fail = %r\n");
  if (IsError(status)) return status;
  return LogFailure(mnp_->GetModeData(mnp_.Get(), nullptr, &cardMode_),
                    "Get Underlayer Mode(SnpMode) Fail = %r\n");
}

EFI_STATUS PPPOE_CONTEXT::Discovery() {
  NetDebugPrint("PPPOE Discovery Phase\n");
  if (!timer_) return EFI_UNSUPPORTED;
  EFI_STATUS status = EFI_SUCCESS;
  {
    const ScopedRaisedTpl undisturbed(TPL_CALLBACK);
    client_->StartDiscovery();
    status = StartReceiving();
  }
  while (client_->IsDiscovering()) PauseProcessor();
  if (client_->State() == PppoeState::Session) return status;
  return LogFailure(EFI_UNSUPPORTED, "Discovery fail\n");
}

EFI_STATUS PPPOE_CONTEXT::Session(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dns) {
  NetDebugPrint("PPPOE Session Phase start\n");
  {
    const ScopedRaisedTpl undisturbed(TPL_CALLBACK);
    if (!client_ || client_->State() != PppoeState::Session) return EFI_NOT_READY;
    client_->Link().Open();
  }
  const PPP_LINK& link = client_->Link();
  while (link.IsNegotiating()) WaitBriefly();
  if (link.Phase() == PppPhase::Refused) return EFI_INVALID_PARAMETER;
  if (link.Phase() != PppPhase::Up) return EFI_UNSUPPORTED;

  address = link.Ipcp().IpAddress();
  dns = link.Ipcp().PrimaryDns();
  NetDebugPrint("!!PPP Connect IpConfig!!\n");
  return LogFailure(Init_MnpConfig(), "Init_MnpConfig = %r\n");
}

EFI_STATUS PPPOE_CONTEXT::Stop() {
  NetDebugPrint("PPPOE_Stop start\n");
  if (!client_) return EFI_SUCCESS;
  const ScopedRaisedTpl undisturbed(TPL_CALLBACK);
  MarkSessionEnded();
  const EFI_STATUS status =
      LogFailure(PPPOE_Mnp_Configure(kPppoeDiscoveryType), "Change Discovery Mode = %r\n");
  NetDebugPrint("PPPOE Stop\n");
  client_->PPPOETerminate();
  StopReceiving();
  CloseTimer(timer_);
  client_.reset();
  return status;
}

void PPPOE_CONTEXT::ResetManagedNetwork() {
  if (mnp_) mnp_->Configure(mnp_.Get(), nullptr);
}

EFI_STATUS PPPOE_CONTEXT::PPPOE_Mnp_Configure(uint16_t type) {
  const EFI_MANAGED_NETWORK_CONFIG_DATA config{
      .ProtocolTypeFilter = type,
      .EnableUnicastReceive = true,
      .EnableBroadcastReceive = true,
      .FlushQueuesOnReset = true,
  };
  return mnp_->Configure(mnp_.Get(), &config);
}

EFI_STATUS PPPOE_CONTEXT::PPPOE_Send_Frame(ByteView frame) {
  auto pending = std::make_unique<PENDING_FRAME>();
  const ByteView bytes = pending->bytes.Bytes(frame).View();
  const auto size = static_cast<uint32_t>(bytes.size());
  pending->data = {.DataLength = size - cardMode_.MediaHeaderSize,
                   .HeaderLength = static_cast<uint16_t>(cardMode_.MediaHeaderSize),
                   .FragmentCount = 1,
                   .FragmentTable = {{size, const_cast<uint8_t*>(bytes.data())}}};
  pending->token = {.Status = EFI_NOT_READY, .Packet = {.TxData = &pending->data}};

  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOE_Transmit_Done,
                                       pending.get(), &pending->token.Event);
  if (IsError(LogFailure(status, "Create Event Fail\n"))) return status;
  status = LogFailure(mnp_->Transmit(mnp_.Get(), &pending->token), "Mnp Transmit Fail\n");
  if (!IsError(status)) std::ignore = pending.release();
  return status;
}

EFI_STATUS PPPOE_CONTEXT::StartReceiving() {
  NetDebugPrint("PPPOE Pre Receive\n");
  if (receiveToken_.Event) return LogFailure(EFI_ALREADY_STARTED, "EFI ALREADY STARTED\n");
  const auto received = [](EFI_EVENT, void* self) {
    static_cast<PPPOE_CONTEXT*>(self)->Receive_PPPOE_Frame();
  };
  receiveToken_.Status = EFI_NOT_READY;
  EFI_STATUS status =
      gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, received, this, &receiveToken_.Event);
  if (!IsError(status)) status = mnp_->Receive(mnp_.Get(), &receiveToken_);
  if (IsError(status)) StopReceiving();
  return status;
}

void PPPOE_CONTEXT::StopReceiving() {
  if (!receiveToken_.Event) return;
  // A frame may have arrived whose notification will now never run.
  mnp_->Cancel(mnp_.Get(), &receiveToken_);
  if (!IsError(receiveToken_.Status) && receiveToken_.Packet.RxData) {
    gBS->SignalEvent(receiveToken_.Packet.RxData->RecycleEvent);
  }
  gBS->CloseEvent(receiveToken_.Event);
  receiveToken_ = {};
}

void PPPOE_CONTEXT::Receive_PPPOE_Frame() {
  const EFI_MANAGED_NETWORK_RECEIVE_DATA* data = receiveToken_.Packet.RxData;
  if (IsError(receiveToken_.Status) || !data) {
    NetDebugPrint("Mnp error, Status=%r.\n", receiveToken_.Status);
    return;
  }
  if (data->ProtocolType == kPppoeDiscoveryType || data->ProtocolType == kPppoeSessionType) {
    NetDebugPrint("~~PPPOE Frame Received~~\nPPPOE Input Frame\n");
    const bool wasDiscovering = client_->IsDiscovering();
    const bool wasInSession = client_->State() == PppoeState::Session;
    client_->Receive(RebuildFrame(*data).View());
    // A session needs both types, since it ends with a PADT, and the filter holds only one.
    if (wasDiscovering && client_->State() == PppoeState::Session) {
      LogFailure(PPPOE_Mnp_Configure(kEveryType), "Mnp Configuration Data Fail = %r\n");
    }
    // The concentrator ended the session: no more IP may be sent into it.
    if (wasInSession && client_->State() != PppoeState::Session) MarkSessionEnded();
  }
  gBS->SignalEvent(data->RecycleEvent);
  receiveToken_.Status = EFI_NOT_READY;
  mnp_->Receive(mnp_.Get(), &receiveToken_);
}

void PPPOE_CONTEXT::MarkSessionEnded() {
  if (auto* data = LocateProtocol<PPPOE_DATA>()) data->Active = false;
}

EFI_STATUS PPPOE_CONTEXT::Init_MnpConfig() {
  auto* data = LocateProtocol<PPPOE_DATA>();
  if (!data) {
    data = &gPppoeData;
    const EFI_STATUS status = InstallProtocol(agent_, data);
    NetDebugPrint("ZeltPppoeData InstallProtocolInterface Status=%r\n", status);
    if (IsError(status)) return status;
  }
  const ScopedRaisedTpl undisturbed(TPL_CALLBACK);
  *data = {.Active = true,
           .ClientAddress = client_->OwnMac(),
           .ServerAddress = client_->ServerMac(),
           .EtherType = kPppoeSessionType,
           .VersionType = kPppoeVersionType,
           .Code = static_cast<uint8_t>(PppoeCode::Session),
           .SessionId = __builtin_bswap16(client_->SessionId()),
           .PppProtocol = static_cast<uint16_t>(PppProtocol::Ip)};
  LogAddress("ClientAddress", data->ClientAddress);
  LogAddress("ServerAddress", data->ServerAddress);
  return EFI_SUCCESS;
}

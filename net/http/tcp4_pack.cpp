#include "net/http/tcp4_pack.h"

#include "net/addresses.h"
#include "net/instances.h"
#include "platform/hw/hardware.h"

namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint8_t kTimeToLive = 128;

constexpr EFI_TCP4_OPTION kTcpOptions{
    .ReceiveBufferSize = 0xFFFF,
    .SendBufferSize = 0xFFFF,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

}  // namespace

EFI_STATUS TCP4_PACK::Connect(EFI_HANDLE device, EFI_HANDLE agent, const ROUTE_TABLE* routes) {
  NetDebugPrint("Open Protocol\n");
  NetDebugPrint("DeviceHandle=%x\n", device);
  EFI_STATUS status = LogFailure(CreateTcp4Instance(device, agent), "Open Tcp4 Protocol Fail\n");
  if (!IsError(status))
    status = LogFailure(InitializeInstanceData(), "Initialize Instance Data Fail\n");
  if (!IsError(status)) status = LogFailure(ConfigureTcp4Instance(), "Configure Instance Fail\n");
  if (!IsError(status) && routes)
    status = LogFailure(HTTPAddRoute(*routes), "HTTP add route table fail\n");
  if (!IsError(status)) status = ConnectToServer();
  if (IsError(status)) DestroyTcp4Instance();
  return status;
}

EFI_STATUS TCP4_PACK::Disconnect() {
  if (!tcp_) return EFI_NOT_STARTED;
  if (const EFI_STATUS status = tcp_->Close(tcp_.Get(), &closeToken_); IsError(status)) {
    return status;
  }
  WaitFor(closed_);
  const EFI_STATUS status = closeToken_.CompletionToken.Status;
  return status == EFI_SUCCESS ? DestroyTcp4Instance() : status;
}

EFI_STATUS TCP4_PACK::CreateTcp4Instance(EFI_HANDLE device, EFI_HANDLE agent) {
  return CreateInstance(tcp_, device, agent,
                        {"Locate Tcp4 Binding Protocol Fail\n", "Create Tcp Instance Fail\n",
                         "Open Tcp Protocol Fail\n"});
}

EFI_STATUS TCP4_PACK::DestroyTcp4Instance() {
  const EFI_STATUS status = LogFailure(tcp_.Close(), "gBS->CloseProtocol(Tcp4) = %r\n");
  return IsError(status) ? status : LogFailure(tcp_.Destroy(), "TcpSb->DestroyChild() = %r\n");
}

EFI_STATUS TCP4_PACK::InitializeInstanceData() {
  NetDebugPrint("Initialize Instance Data\n");
  const EFI_STATUS status = connected_.Create(connectToken_.CompletionToken.Event);
  return IsError(status) ? status : closed_.Create(closeToken_.CompletionToken.Event);
}

EFI_STATUS TCP4_PACK::ConfigureTcp4Instance() {
  NetDebugPrint("Configure Instance\n");
  NetDebugPrint("RemoteAddr = %a \n", FormatIpv4Address(gNetResolvedAddress));
  NetDebugPrint("RemotePort = %d\n", kHttpPort);
  const EFI_TCP4_CONFIG_DATA config{
      .TimeToLive = kTimeToLive,
      .AccessPoint = {.StationAddress = station_,
                      .SubnetMask = subnetMask_,
                      .RemoteAddress = gNetResolvedAddress,
                      .RemotePort = kHttpPort,
                      .ActiveFlag = true},
      .ControlOption = &kTcpOptions,
  };
  return LogFailure(tcp_->Configure(tcp_.Get(), &config), "TCP Configure Fail\n");
}

EFI_STATUS TCP4_PACK::HTTPAddRoute(const ROUTE_TABLE& routes) {
  EFI_IPv4_ADDRESS gateway{};
  return LogFailure(AddRoutes(*tcp_.Get(), routes, gateway), "TCP Add Route Fail, Status = %r\n");
}

EFI_STATUS TCP4_PACK::ConnectToServer() {
  NetDebugPrint("TCP Connect\n");
  const EFI_STATUS status =
      LogFailure(tcp_->Connect(tcp_.Get(), &connectToken_), "Connect to Server Fail\n");
  if (IsError(status)) return status;
  NetDebugPrint("Tcp4->Connect success\n");
  WaitFor(connected_);
  return LogFailure(connectToken_.CompletionToken.Status, "Connect to Flag Fail=%r\n");
}

void TCP4_PACK::WaitFor(Completion& completion) {
  while (!completion.Done()) {
    tcp_->Poll(tcp_.Get());
    PauseProcessor();
  }
  completion.Clear();
}

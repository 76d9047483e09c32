#include "board/network/tcp_stream.h"

#include "platform/hw/hardware.h"
#include "platform/uefi/events.h"

namespace board {
namespace {

constexpr uint64_t kPatience = 15 * kTimerSecond;
constexpr uint8_t kTimeToLive = 64;

// No more in flight than a network card's own queue can take. Zero leaves a value to the driver.
constexpr EFI_TCP4_OPTION kOptions{.ReceiveBufferSize = 0xFFFF, .SendBufferSize = 0xFFFF};

}  // namespace

// An instance that is merely destroyed says nothing, and leaves the server waiting.
TcpStream::~TcpStream() {
  EFI_TCP4_CLOSE_TOKEN token{{event_}, true};
  if (tcp_) Await(tcp_->Close(tcp_.Get(), &token), token.CompletionToken);
}

EFI_STATUS TcpStream::Connect(const IP_SETTINGS& settings, EFI_IPv4_ADDRESS server, uint16_t port) {
  if (const EFI_STATUS status = completion_.Create(event_); IsError(status)) return status;
  const EFI_TCP4_CONFIG_DATA config{
      .TimeToLive = kTimeToLive,
      .AccessPoint = {.StationAddress = settings.station,
                      .SubnetMask = settings.subnetMask,
                      .RemoteAddress = server,
                      .RemotePort = port,
                      .ActiveFlag = true},
      .ControlOption = &kOptions,
  };
  EFI_STATUS status = EFI_NO_MEDIA;
  for (EFI_HANDLE device : settings.devices) {
    status = ConnectThrough(device, config, settings.gateway);
    if (!IsError(status)) break;
  }
  return status;
}

EFI_STATUS TcpStream::ConnectThrough(EFI_HANDLE device, const EFI_TCP4_CONFIG_DATA& config,
                                     EFI_IPv4_ADDRESS gateway) {
  constexpr EFI_IPv4_ADDRESS kAnywhere{};
  EFI_STATUS status = tcp_.OpenOn(device);
  if (!IsError(status)) status = tcp_->Configure(tcp_.Get(), &config);
  if (!IsError(status) && !gateway.IsZero()) {
    status = tcp_->Routes(tcp_.Get(), false, &kAnywhere, &kAnywhere, &gateway);
  }
  if (IsError(status)) return status;
  EFI_TCP4_CONNECTION_TOKEN token{{event_}};
  return Await(tcp_->Connect(tcp_.Get(), &token), token.CompletionToken);
}

EFI_STATUS TcpStream::Write(ByteView bytes) {
  const auto size = static_cast<uint32_t>(bytes.size());
  EFI_TCP4_TRANSMIT_DATA data{true, false, size, 1, {{size, const_cast<uint8_t*>(bytes.data())}}};
  EFI_TCP4_IO_TOKEN token{{event_}, {.TxData = &data}};
  return Await(tcp_->Transmit(tcp_.Get(), &token), token.CompletionToken);
}

EFI_STATUS TcpStream::Read(ByteSpan bytes) {
  while (!bytes.empty()) {
    const auto size = static_cast<uint32_t>(bytes.size());
    EFI_TCP4_RECEIVE_DATA data{false, size, 1, {{size, bytes.data()}}};
    EFI_TCP4_IO_TOKEN token{{event_}, {.RxData = &data}};
    const EFI_STATUS status = Await(tcp_->Receive(tcp_.Get(), &token), token.CompletionToken);
    if (IsError(status)) return status;
    bytes = bytes.subspan(data.DataLength);
  }
  return EFI_SUCCESS;
}

// The token is the caller's local, so it must not stay queued.
EFI_STATUS TcpStream::Await(EFI_STATUS queued, const EFI_TCP4_COMPLETION_TOKEN& token) {
  if (IsError(queued)) return queued;
  for (Deadline deadline(kPatience); !completion_.Done() && !deadline.Passed();) {
    tcp_->Poll(tcp_.Get());
    PauseProcessor();
  }
  const bool timedOut = !completion_.Done();
  if (timedOut) tcp_->Configure(tcp_.Get(), nullptr);
  completion_.Clear();
  return timedOut ? EFI_TIMEOUT : token.Status;
}

}  // namespace board

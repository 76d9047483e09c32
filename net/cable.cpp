// A wired connection: asks the firmware's DHCP client for an address.
#include "net/instances.h"
#include "net/protocols.h"

namespace {

constexpr size_t kPollMicroseconds = 500'000;
constexpr unsigned kPatienceSeconds = 10;
// The clock's seconds may never change when it fails, so the polls are counted as well: as many as
// fit into the longest wait that counting seconds gives.
constexpr unsigned kPatiencePolls = (kPatienceSeconds + 1) * 1'000'000 / kPollMicroseconds;
constexpr uint8_t kParameterRequestListOption = 55;

struct PARAMETER_REQUEST_LIST {
  EFI_DHCP4_PACKET_OPTION header{.OpCode = kParameterRequestListOption, .Length = 3};
  uint8_t subnetMask = 1;
  uint8_t router = 3;
  uint8_t nameServer = 6;
};

uint8_t ReadClockSecond() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return now.Second;
}

EFI_STATUS WaitForDhcp(const Completion& finished) {
  uint8_t lastSecond = ReadClockSecond();
  unsigned elapsed = 0;
  for (unsigned polls = 0; !finished.Done(); ++polls) {
    const uint8_t second = ReadClockSecond();
    elapsed += std::exchange(lastSecond, second) != second;
    if (elapsed > kPatienceSeconds || polls == kPatiencePolls)
      return LogFailure(EFI_TIMEOUT, "Cable_Init timeout fail -%r!\n");
    gBS->Stall(kPollMicroseconds);
  }
  return EFI_SUCCESS;
}

EFI_STATUS RunDhcp(EFI_DHCP4_PROTOCOL& dhcp, Completion& finished) {
  EFI_DHCP4_MODE_DATA mode{};
  if (!IsError(dhcp.GetModeData(&dhcp, &mode)) && mode.State == Dhcp4Bound) {
    NetDebugPrint("Cable_Init DHCP already complete!\n");
    return EFI_SUCCESS;
  }

  PARAMETER_REQUEST_LIST wanted;
  EFI_DHCP4_PACKET_OPTION* options[] = {&wanted.header};
  mode.ConfigData.OptionCount = std::size(options);
  mode.ConfigData.OptionList = options;
  EFI_STATUS status = LogFailure(dhcp.Configure(&dhcp, &mode.ConfigData),
                                 "Cable_Init DHCP configurature fail -%r!\n");
  if (IsError(status)) return status;

  EFI_EVENT event = nullptr;
  status = LogFailure(finished.Create(event), "Cable_Init create event fail -%r!\n");
  if (IsError(status)) return status;
  status = LogFailure(dhcp.Start(&dhcp, event), "Cable_Init start fail -%r!\n");
  return IsError(status) ? status : WaitForDhcp(finished);
}

EFI_STATUS ReadLease(EFI_DHCP4_PROTOCOL& dhcp, ROUTE_TABLE& result) {
  EFI_DHCP4_MODE_DATA mode{};
  if (const EFI_STATUS status = dhcp.GetModeData(&dhcp, &mode); IsError(status)) return status;
  if (mode.State != Dhcp4Bound) return EFI_NO_MAPPING;

  auto* defaultRoute = static_cast<ROUTE_ENTRY*>(AllocZeroedPool(sizeof(ROUTE_ENTRY)));
  if (!defaultRoute) return EFI_OUT_OF_RESOURCES;
  defaultRoute->GatewayAddress = mode.RouterAddress;
  result = {mode.ClientAddress, mode.SubnetMask, 1, defaultRoute};

  NetDebugPrint("Cable_Init start success:\n");
  for (const EFI_IPv4_ADDRESS& address :
       {mode.ClientAddress, mode.SubnetMask, mode.RouterAddress}) {
    NetDebugPrint("    %a\n", FormatIpv4Address(address));
  }
  return EFI_SUCCESS;
}

EFI_STATUS CableDeviceHandle(NET_CABLE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(EFI_DHCP4_PROTOCOL::kServiceGuid, count, handles,
                     "Locate Handle Buffer support Ip4 Config2 = %r\n");
}

EFI_STATUS Cable_Init(NET_CABLE_PROTOCOL* self, EFI_HANDLE controller, ROUTE_TABLE* result) {
  if (!self || !controller || !result) {
    return LogFailure(EFI_INVALID_PARAMETER, "Cable_Init invalid parameters!\n");
  }
  constexpr std::string_view kNoChild = "Cable_Init create service child fail -%r!\n";
  Completion finished;
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  EFI_STATUS status = CreateInstance(dhcp, controller, self->ImageHandle,
                                     {kNoChild, kNoChild, "Cable_Init open protocol fail -%r!\n"});
  if (!IsError(status)) status = RunDhcp(*dhcp.Get(), finished);
  if (IsError(status)) return status;
  return LogFailure(ReadLease(*dhcp.Get(), *result), "Cable_Init start fail -%r!\n");
}

}  // namespace

NET_CABLE_PROTOCOL gNetCableProtocol{
    .DeviceHandle = CableDeviceHandle,
    .Start = Cable_Init,
    .Stop = [](NET_CABLE_PROTOCOL*) { return EFI_SUCCESS; },
};

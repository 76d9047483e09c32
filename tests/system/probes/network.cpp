// Takes the steps of the internet update through the five protocols, one for each key.
#include <algorithm>

#include "engine/base/text.h"
#include "net/protocols.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"
#include "tests/system/probes/probe.h"

namespace {

constexpr char kIndexPath[] = "/pub/ZELT/mb/idx/AM4/private/D450U-TALMOR.idx";

PPPOE_CONFIG_DATA gLogin;
std::unique_ptr<PPPOE_CONTEXT> gPppoe;
std::unique_ptr<HTTP_CONTEXT> gHttp;
std::string gArchivePath;

// In one piece: the stack's notify functions write to the same log.
template <typename... Arguments>
void Report(std::string_view format, const Arguments&... arguments) {
  const ScopedRaisedTpl undisturbed(TPL_CALLBACK);
  DebugPrint(format, arguments...);
}

template <typename Protocol>
EFI_HANDLE FirstDevice(Protocol& protocol, NET_DEVICE_LISTER<Protocol> list) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  return IsError(list(&protocol, &count, &handles)) ? nullptr : *PoolPtr<EFI_HANDLE>(handles);
}

EFI_STATUS Connect(const ROUTE_TABLE& link, EFI_IPv4_ADDRESS dnsServer) {
  auto& dns = gNetDnsProtocol;
  auto& http = gNetHttpProtocol;
  const ROUTE_TABLE* routes = link.RouteCount != 0 ? &link : nullptr;
  Report("probe: address %a\n", FormatIpv4Address(link.StationAddress));
  gNetStationAddress = link.StationAddress;
  gNetDnsServerAddress = dnsServer;

  DNS_CONTEXT* lookup = nullptr;
  dns.DNSInit(&dns, &lookup, link.SubnetMask);
  const std::unique_ptr<DNS_CONTEXT> owner(lookup);
  EFI_STATUS status = dns.DNSConnect(&dns, FirstDevice(dns, dns.DNSDeviceHandle), routes, lookup);
  if (status == EFI_SUCCESS) status = dns.DNS_GetIdxIPbyName(&dns, lookup);
  if (status != EFI_SUCCESS) return status;

  gHttp.reset();
  http.HTTPInit(&http, &http.Context, link.StationAddress, link.SubnetMask);
  gHttp.reset(gNetDownloadProtocol.Context = http.Context);
  return http.HTTPConnect(&http, FirstDevice(http, http.DeviceHandle), routes, http.Context);
}

EFI_STATUS ConnectByDhcp() {
  auto& cable = gNetCableProtocol;
  ROUTE_TABLE link{};
  const EFI_STATUS status = cable.Start(&cable, FirstDevice(cable, cable.DeviceHandle), &link);
  return IsError(status) ? status : Connect(link, kPublicDnsServer);
}

EFI_STATUS ConnectByFixedAddress() {
  if (LocateHandles<EFI_IP4_CONFIG_PROTOCOL>().size() != 1) return EFI_NOT_FOUND;
  ROUTE_ENTRY route{.GatewayAddress = {{192, 168, 77, 1}}};
  return Connect({{{192, 168, 77, 50}}, {{255, 255, 255, 0}}, 1, &route}, route.GatewayAddress);
}

EFI_STATUS ConnectByPppoe(std::string_view password) {
  auto& pppoe = gNetPppoeProtocol;
  gPppoe.reset();
  gLogin = {.Login_Name = "subscriber"};
  password.copy(gLogin.Login_Password, PPPOE_CONFIG_DATA::kMaxLoginLength);
  PPPOE_CONTEXT* context = nullptr;
  EFI_STATUS status =
      pppoe.PPPOEInit(&pppoe, FirstDevice(pppoe, pppoe.DeviceHandle), &context, &gLogin);
  gPppoe.reset(context);

  ROUTE_TABLE link{.SubnetMask = {{255, 255, 255, 255}}};
  EFI_IPv4_ADDRESS dnsServer{};
  if (!IsError(status)) status = pppoe.Discovery(&pppoe, context);
  if (!IsError(status)) status = pppoe.Session(&pppoe, context, &link.StationAddress, &dnsServer);
  return IsError(status) ? status : Connect(link, dnsServer);
}

EFI_STATUS FetchIndex() {
  auto& http = gNetHttpProtocol;
  const EFI_STATUS status = http.HTTPGetIdx(&http, gHttp.get(), kFirstUpdateHost, kIndexPath);
  if (IsError(status)) return status;
  const IDX_RECORD& newest = gHttp->IdexDataptr.front();
  gArchivePath = WideToAscii(newest.ROMPath + u"/" + newest.Name);
  std::ranges::replace(gArchivePath, '\\', '/');
  Report("probe: newest %d at %a\n", newest.Version, gArchivePath);
  return status;
}

EFI_STATUS Download() {
  const auto askProgress = [](EFI_EVENT, void*) {
    uint64_t total = 0, received = 0;
    gNetDownloadProtocol.DownloadFileProgress(&gNetDownloadProtocol, &total, &received);
  };
  EFI_EVENT timer = nullptr;
  CreateTimer(timer, askProgress, nullptr, TimerPeriodic, 100 * kTimerMillisecond);
  uint8_t* image = nullptr;
  size_t size = 0;
  const EFI_STATUS status = gNetDownloadProtocol.Download_File(
      &gNetDownloadProtocol, kFirstUpdateHost, gArchivePath.c_str(), true, true, &image, &size);
  CloseTimer(timer);
  return status;
}

EFI_STATUS TakeStep(char16_t key) {
  switch (key) {
    case u'd': return ConnectByDhcp();
    case u'f': return ConnectByFixedAddress();
    case u'p': return ConnectByPppoe("open sesame");
    case u'w': return ConnectByPppoe("wrong");
    case u'i': return FetchIndex();
    case u'g': return Download();
    case u'c': return gNetHttpProtocol.HTTPDisconnect(&gNetHttpProtocol, gHttp.get());
    case u's': return gNetPppoeProtocol.PPPOE_Stop(&gNetPppoeProtocol, gPppoe.get());
    default: return EFI_UNSUPPORTED;
  }
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  gNetCableProtocol.ImageHandle = gNetPppoeProtocol.ImageHandle = image;
  gNetDnsProtocol.ImageHandle = gNetHttpProtocol.ImageHandle = image;
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  gST->ConIn->Reset(gST->ConIn, false);
  Report("probe: ready\n");
  for (size_t index = 0;;) {
    gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
    EFI_INPUT_KEY key{};
    if (IsError(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) continue;
    Report("probe: result %r\n", TakeStep(key.UnicodeChar));
  }
}

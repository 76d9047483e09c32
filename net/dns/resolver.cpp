#include "net/dns/resolver.h"

#include "net/dns/dns_message.h"
#include "net/instances.h"
#include "net/protocols.h"
#include "net/time_random.h"

namespace {

EFI_STATUS LookUp(DNS_CONTEXT& context, std::string_view hostName, std::string_view logName) {
  const auto id = static_cast<uint16_t>(GetTimeRandom32());
  NetDebugPrint("%a TransactionID = %X\n", logName, id);
  const auto query = BuildDnsQuery(id, hostName);
  if (!query) return EFI_INVALID_PARAMETER;

  EFI_STATUS status = LogFailure(context.Udp4Pack.DNSTransmit(query->View()), "DNSTransmit Fail\n");
  if (IsError(status)) return status;
  NetDebugPrint("DNS Receive\n");
  Buffer answer;
  status = LogFailure(context.Udp4Pack.UDPReceive(answer), "DNS Receive Fail: %r\n");
  if (IsError(status)) return status;
  NetDebugPrint("RxData size = %d\n", answer.size());
  NetDebugDump("RxData = ", answer.View());

  const auto address = DNSCheckAnswer(*query, answer.View());
  if (!address) return kDnsAnswerRefused;
  gNetResolvedAddress = *address;
  NetDebugPrint("RemoteIP = %a\n", FormatIpv4Address(*address));
  return EFI_SUCCESS;
}

EFI_STATUS DNSDeviceHandle(NET_DNS_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(EFI_UDP4_PROTOCOL::kServiceGuid, count, handles,
                     "DNS : Locate Handle Buffer = %r\n");
}

EFI_STATUS DNSInit(NET_DNS_PROTOCOL* self, DNS_CONTEXT** context, EFI_IPv4_ADDRESS subnetMask) {
  NetDebugPrint("DNS Init Start\n");
  if (!context) return EFI_INVALID_PARAMETER;
  return HandOverContext(
      new (std::nothrow)
          DNS_CONTEXT{self->ImageHandle, {gNetStationAddress, subnetMask, gNetDnsServerAddress}},
      context);
}

EFI_STATUS DNSConnect(NET_DNS_PROTOCOL*, EFI_HANDLE device, const ROUTE_TABLE* routes,
                      DNS_CONTEXT* context) {
  if (!device) return EFI_ABORTED;
  if (!context) return EFI_INVALID_PARAMETER;
  NetDebugPrint("DNS Connect start\n");
  return context->Udp4Pack.Connect(device, context->ImageHandle, routes);
}

EFI_STATUS GetIPbyName(NET_DNS_PROTOCOL*, DNS_CONTEXT* context, const char* hostName) {
  if (!context || !hostName) return EFI_INVALID_PARAMETER;
  return LookUp(*context, hostName, "DNS_GetIPbyName");
}

EFI_STATUS DNS_GetIdxIPbyName(NET_DNS_PROTOCOL*, DNS_CONTEXT* context) {
  if (!context) return EFI_INVALID_PARAMETER;
  return LookUp(*context, kFirstUpdateHost, "DNS_GetIdxIPbyName");
}

}  // namespace

NET_DNS_PROTOCOL gNetDnsProtocol{
    .DNSDeviceHandle = DNSDeviceHandle,
    .DNSInit = DNSInit,
    .DNSConnect = DNSConnect,
    .GetIPbyName = GetIPbyName,
    .DNS_GetIdxIPbyName = DNS_GetIdxIPbyName,
};

// The way to the update server, and its index.
#include "engine/base/text.h"
#include "net/http/https_transfer.h"
#include "net/instances.h"
#include "net/protocols.h"
#include "platform/protocols/https_client.h"
#include "platform/runtime/ascii_scan.h"

namespace {

EFI_STATUS ConfigureIP(EFI_IPv4_ADDRESS address, EFI_IPv4_ADDRESS mask, EFI_IPv4_ADDRESS gateway) {
  const auto* board = LocateProtocol<IP_CONFIG_PROTOCOL>();
  if (!board) return EFI_NOT_FOUND;
  const auto text = [](EFI_IPv4_ADDRESS value) { return AsciiToWide(FormatIpv4Address(value)); };
  size_t port = IP_CONFIG_PROTOCOL::kAnyPort;
  IP_CONFIG_PROTOCOL::RESULT result{};
  return board->Configure(IP_CONFIG_PROTOCOL::kFixedAddresses, &port, text(address).c_str(),
                          text(mask).c_str(), text(gateway).c_str(), false, &result);
}

EFI_STATUS HTTPDeviceHandle(NET_HTTP_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(EFI_TCP4_PROTOCOL::kServiceGuid, count, handles,
                     "Locate Handle Buffer = %r\n");
}

EFI_STATUS StrToIPv4Address(const char16_t* text, EFI_IPv4_ADDRESS* address) {
  if (!text) return EFI_INVALID_PARAMETER;
  const auto parsed = ParseIpv4Address(WideToAscii(text));
  if (parsed && address) *address = *parsed;
  return EFI_SUCCESS;
}

EFI_STATUS HTTPInit(NET_HTTP_PROTOCOL* self, HTTP_CONTEXT** context, EFI_IPv4_ADDRESS address,
                    EFI_IPv4_ADDRESS mask) {
  NetDebugPrint("HTTP Init Start\n");
  if (!context) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status =
      HandOverContext(new (std::nothrow) HTTP_CONTEXT{self->ImageHandle, {address, mask}}, context);
  if (IsError(status)) return status;
  NetDebugPrint("IpAddress: %a\n", FormatIpv4Address(address));
  NetDebugPrint("MaskAddress: %a\n", FormatIpv4Address(mask));
  NetDebugPrint("GateWay: %a\n", FormatIpv4Address(gNetGateway));
  NetDebugPrint("ConfigureIP() = %r\n", ConfigureIP(address, mask, gNetGateway));
  return EFI_SUCCESS;
}

EFI_STATUS HTTPConnect(NET_HTTP_PROTOCOL*, EFI_HANDLE device, const ROUTE_TABLE* routes,
                       HTTP_CONTEXT* context) {
  if (!device) return EFI_ABORTED;
  if (!context) return EFI_INVALID_PARAMETER;
  NetDebugPrint("HTTP Connect\n");
  const EFI_STATUS status = context->Tcp4Pack.Connect(device, context->ImageHandle, routes);
  if (!IsError(status)) NetDebugPrint("HTTP Start\n");
  return status;
}

EFI_STATUS HTTPGetIdx(NET_HTTP_PROTOCOL*, HTTP_CONTEXT* context, const char* host,
                      const char* path) {
  if (!context || !host || !path) return EFI_INVALID_PARAMETER;
  NetDebugPrint("Url: %a%a\n", host, path);
  NetDebugPrint("ServerIP: %a\n", FormatIpv4Address(gNetResolvedAddress));
  context->IdexDataptr.clear();
  Buffer body;
  const EFI_STATUS status = HttpsGet(host, path, false, body);
  NetDebugPrint("contentBufferSize = %d\n", body.size());
  if (IsError(status)) return status;

  context->IdexDataptr = AnalyzeIdx(AsAscii(body.View()));
  if (context->IdexDataptr.empty()) return EFI_NOT_FOUND;
  const IDX_RECORD& newest = context->IdexDataptr.front();
  NetDebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest.Version);
  NetDebugPrint("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", newest.ROMPath);
  NetDebugPrint("Final (HTTPptr->IdexDataptr)->Name = %s\n", newest.Name);
  return status;
}

EFI_STATUS HTTPDisconnect(NET_HTTP_PROTOCOL*, HTTP_CONTEXT* context) {
  return context ? context->Tcp4Pack.Disconnect() : EFI_INVALID_PARAMETER;
}

}  // namespace

NET_HTTP_PROTOCOL gNetHttpProtocol{
    .DeviceHandle = HTTPDeviceHandle,
    .StrToIPv4Address = StrToIPv4Address,
    .HTTPInit = HTTPInit,
    .HTTPConnect = HTTPConnect,
    .HTTPGetIdx = HTTPGetIdx,
    .HTTPDisconnect = HTTPDisconnect,
};

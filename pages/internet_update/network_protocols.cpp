#include "pages/internet_update/network_protocols.h"

#include "platform/uefi/services.h"

namespace {

EFI_STATUS Install(EFI_HANDLE& handle) {
  const EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(
      &handle, &NET_DNS_PROTOCOL::kGuid, &gNetDnsProtocol, &NET_HTTP_PROTOCOL::kGuid,
      &gNetHttpProtocol, &NET_PPPOE_PROTOCOL::kGuid, &gNetPppoeProtocol, &NET_CABLE_PROTOCOL::kGuid,
      &gNetCableProtocol, &NET_DOWNLOAD_PROTOCOL::kGuid, &gNetDownloadProtocol, nullptr);
  gNetCableProtocol.ImageHandle = gNetPppoeProtocol.ImageHandle = gImageHandle;
  gNetDnsProtocol.ImageHandle = gNetHttpProtocol.ImageHandle = gImageHandle;
  gNetPppoeProtocol.Handle = gNetDnsProtocol.Handle = gNetHttpProtocol.Handle = handle;
  return status;
}

template <typename Protocol>
EFI_STATUS Open(EFI_HANDLE handle, Protocol*& instance) {
  void* opened = nullptr;
  const EFI_STATUS status = gBS->OpenProtocol(handle, &Protocol::kGuid, &opened, gImageHandle,
                                              handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (status == EFI_ALREADY_STARTED && instance) return EFI_SUCCESS;
  instance = static_cast<Protocol*>(opened);
  return status;
}

}  // namespace

EFI_STATUS InstallNetworkProtocols(NETWORK_PROTOCOLS& protocols) {
  EFI_STATUS status = protocols.handle ? EFI_SUCCESS : Install(protocols.handle);
  if (!IsError(status)) status = Open(protocols.handle, protocols.cable);
  if (!IsError(status)) status = Open(protocols.handle, protocols.pppoe);
  if (!IsError(status)) status = Open(protocols.handle, protocols.dns);
  if (!IsError(status)) status = Open(protocols.handle, protocols.http);
  if (!IsError(status)) status = Open(protocols.handle, protocols.download);
  return status;
}

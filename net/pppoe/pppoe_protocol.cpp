#include "net/instances.h"
#include "net/protocols.h"

namespace {

EFI_STATUS PPPOEDeviceHandle(NET_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(EFI_MANAGED_NETWORK_PROTOCOL::kServiceGuid, count, handles,
                     "Error: Locate Handle Buffer = %r\n");
}

EFI_STATUS PPPOEInit(NET_PPPOE_PROTOCOL* self, EFI_HANDLE controller, PPPOE_CONTEXT** context,
                     PPPOE_CONFIG_DATA* config) {
  NetDebugPrint("PPPOE Start\n");
  if (!controller) return EFI_ABORTED;
  if (!context || !config) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = HandOverContext(new (std::nothrow) PPPOE_CONTEXT, context);
  return IsError(status) ? status : (*context)->Init(controller, self->ImageHandle, *config);
}

EFI_STATUS Discovery(NET_PPPOE_PROTOCOL*, PPPOE_CONTEXT* context) {
  return context ? context->Discovery() : EFI_INVALID_PARAMETER;
}

EFI_STATUS Session(NET_PPPOE_PROTOCOL*, PPPOE_CONTEXT* context, EFI_IPv4_ADDRESS* address,
                   EFI_IPv4_ADDRESS* dns) {
  if (!context || !address || !dns) return EFI_INVALID_PARAMETER;
  return context->Session(*address, *dns);
}

EFI_STATUS PPPOE_Stop(NET_PPPOE_PROTOCOL*, PPPOE_CONTEXT* context) {
  return context ? context->Stop() : EFI_SUCCESS;
}

}  // namespace

NET_PPPOE_PROTOCOL gNetPppoeProtocol{
    .DeviceHandle = PPPOEDeviceHandle,
    .PPPOEInit = PPPOEInit,
    .Discovery = Discovery,
    .Session = Session,
    .PPPOE_Stop = PPPOE_Stop,
};

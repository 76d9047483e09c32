#include "board/host_firmware.h"

#include "board/debug_log.h"
#include "board/setup_volume.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/dxe_services.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

EFI_DXE_SERVICES* FindDxeServices() {
  return static_cast<EFI_DXE_SERVICES*>(FindSystemConfigTable(EFI_DXE_SERVICES::kGuid));
}

}  // namespace

EFI_STATUS StopWatchdog() { return gBS->SetWatchdogTimer(0, 0, 0, nullptr); }

EFI_STATUS ConnectAllControllers() {
  // Most handles are not controllers, so failures say nothing.
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
  return EFI_SUCCESS;
}

EFI_STATUS PublishSetupVolume() {
  const EFI_DXE_SERVICES* dxe = FindDxeServices();
  if (!dxe) return EFI_UNSUPPORTED;
  const ByteView volume = GetSetupVolume();
  EFI_HANDLE handle = nullptr;
  return dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle);
}

EFI_STATUS DispatchSetupDriver() {
  const EFI_DXE_SERVICES* dxe = FindDxeServices();
  if (!dxe) return EFI_UNSUPPORTED;
  Log("board: dispatching the driver at tsc %lu", ReadTimeStampCounter());
  dxe->Dispatch();
  return IsProtocolInstalled(PostServicesProtocol::kGuid) ? EFI_SUCCESS : EFI_NOT_STARTED;
}

}  // namespace board

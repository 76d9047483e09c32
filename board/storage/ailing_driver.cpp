/*
 * Plays a driver that reports its controller as in need of repair until Repair is called. The
 * health and name protocols share the driver's handle, while the controller's handle carries just
 * a device path. Opening that path on the driver's behalf ties the two together, and every call
 * about a controller is checked against the one made at start.
 */
#include "board/storage/ailing_driver.h"

#include "board/debug_log.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr EFI_GUID kControllerGuid = "3C5D81F6-2B0E-47A9-9C63-D1E7A4085B92"_guid;

EFI_HANDLE gController = nullptr;
EFI_DRIVER_HEALTH_STATUS gStatus = EFI_DRIVER_HEALTH_STATUS::RepairRequired;

bool IsOurs(EFI_HANDLE controller, EFI_HANDLE child) {
  return controller == gController && child == nullptr;
}

EFI_STATUS GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                           EFI_DRIVER_HEALTH_STATUS* status,
                           EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
  // A null controller asks for the health of the driver as a whole, which is that of its single
  // controller.
  if (controller != nullptr && !IsOurs(controller, child)) return EFI_UNSUPPORTED;
  *status = gStatus;
  // Both outputs are optional. Null tells the caller that there is no message and no form to show.
  if (messages != nullptr) *messages = nullptr;
  if (form != nullptr) *form = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                  EFI_STATUS (*)(size_t, size_t)) {
  // Unlike the status query, a repair must name the controller: null matches nothing once start
  // has filled in the handle.
  if (!IsOurs(controller, child)) return EFI_UNSUPPORTED;
  gStatus = EFI_DRIVER_HEALTH_STATUS::Healthy;
  Log("ailing driver: repaired");
  return EFI_SUCCESS;
}

EFI_STATUS GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL*, const char*, const char16_t** name) {
  *name = u"Zelt Mirror Driver";
  return EFI_SUCCESS;
}

EFI_STATUS GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                             const char*, const char16_t** name) {
  if (!IsOurs(controller, child)) return EFI_UNSUPPORTED;
  *name = u"Mirror Volume";
  return EFI_SUCCESS;
}

EFI_DRIVER_HEALTH_PROTOCOL gHealth = {GetHealthStatus, Repair};
EFI_COMPONENT_NAME2_PROTOCOL gNames = {GetDriverName, GetControllerName, "en-US;en"};

}  // namespace

EFI_STATUS StartAilingDriver() {
  // Released from its buffer, because the handle database keeps the pointer after this function
  // returns.
  auto* path = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(
      AddDevicePathNode({}, PathNode::HardwareVendor, BytesOf(kControllerGuid)).Release());
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = InstallProtocol(gController, path);
  // The first install on the null handle creates it; the next one adds to the same handle.
  if (!IsError(status)) status = InstallProtocol(driver, &gHealth);
  if (!IsError(status)) status = InstallProtocol(driver, &gNames);
  if (IsError(status)) return status;
  void* opened = nullptr;
  // Records the driver as the one that manages the controller, which is how others can find the
  // pair.
  return gBS->OpenProtocol(gController, &EFI_DEVICE_PATH_PROTOCOL::kGuid, &opened, driver,
                           gController, EFI_OPEN_PROTOCOL_BY_DRIVER);
}

}  // namespace board

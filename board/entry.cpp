#include "board/entry.h"

#include "board/boot/drive_boot_options.h"
#include "board/boot/legacy_bios.h"
#include "board/boot/option_deletion.h"
#include "board/console/console_control.h"
#include "board/console/console_glyphs.h"
#include "board/console/keyboard.h"
#include "board/console/sign_on.h"
#include "board/debug_log.h"
#include "board/flash/boot_modes.h"
#include "board/flash/flash_driver.h"
#include "board/forms/lighting_driver.h"
#include "board/forms/setup_forms.h"
#include "board/frame_clock.h"
#include "board/hardware/fan_controller.h"
#include "board/hardware/inventory.h"
#include "board/hardware/sensors.h"
#include "board/hook_partners.h"
#include "board/host_firmware.h"
#include "board/network/https_client.h"
#include "board/network/ip_configuration.h"
#include "board/network/pppoe_carrier.h"
#include "board/options.h"
#include "board/pointer/pointer.h"
#include "board/pointer/usb_tablet.h"
#include "board/pool_meter.h"
#include "board/profiles.h"
#include "board/screen_keypad.h"
#include "board/skin/skin_images.h"
#include "board/storage/ailing_driver.h"
#include "board/storage/security_drive.h"
#include "board/variables/item_control.h"
#include "board/variables/kept_variables.h"
#include "board/variables/secure_boot_state.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

enum class Fitted { Always, OnRequest };

// The board option "<name>" turns on a part that is fitted on request; "no-<name>" leaves out any.
struct BOARD_PART {
  std::string_view name;
  EFI_STATUS (*start)();
  Fitted fitted = Fitted::Always;
};

// In start-up order. A part that fails is logged, and the board goes on without it.
constexpr BOARD_PART kBoardParts[] = {
    {"debug-log", StartDebugLog},
    {"watchdog-stop", StopWatchdog},
    {"kept-variables", StartKeptVariables},
    {"controllers", ConnectAllControllers},
    {"host-boot-graphics", WithdrawHostBootGraphics},
    {"volume", PublishSetupVolume},
    {"console-glyphs", PublishConsoleGlyphs},

    // What the driver may look for from its first moment.
    {"keyboard", StartKeyboard},
    {"pointer", StartPointer},
    {"usb-tablet", StartUsbTablet},
    {"frame-clock", StartFrameClock, Fitted::OnRequest},
    {"pool-meter", StartPoolMeter, Fitted::OnRequest},
    {"skin", StartSkinImages},
    {"host-menu-removal", RemoveHostBootOptions},
    {"drive-boot-options", UpdateDriveBootOptions},
    {"legacy-bios", StartLegacyBios, Fitted::OnRequest},
    {"security-drive", StartSecurityDrive, Fitted::OnRequest},
    {"ailing-driver", StartAilingDriver, Fitted::OnRequest},
    {"secure-boot-state", PublishSecureBootState},
    {"setup-forms", StartSetupForms},
    {"option-deletion", StartOptionDeletion},
    {"inventory", StartInventory},
    {"sensors", StartSensors},
    {"fan-controller", StartFanController},
    {"hook-partners", StartHookPartners},
    {"profiles", StartUserProfiles},
    {"screen-keypad", StartScreenKeypad, Fitted::OnRequest},
    {"lighting", StartLightingDriver},
    {"item-control", CreateBoardItemControl},
    {"ip-configuration", StartIpConfiguration},
    {"https-client", StartHttpsClient},
    {"pppoe-carrier", StartPppoeCarrier},
    {"flash-driver", StartResidentFlashDriver},
    {"flash-update", StartInFlashUpdateMode, Fitted::OnRequest},
    {"recovery", StartInRecoveryMode, Fitted::OnRequest},

    {"driver", DispatchSetupDriver},

    // The last of the console's protocols: its arrival brings the POST screen up.
    {"console-control", StartConsoleControl},
};

bool IsFitted(const BOARD_PART& part) {
  if (HasOption(std::string("no-").append(part.name))) return false;
  return part.fitted == Fitted::Always || HasOption(part.name);
}

}  // namespace

EFI_STATUS StartBoard(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  BindFirmwareServices(imageHandle, systemTable);
  Log("board: entered at tsc %lu", ReadTimeStampCounter());
  for (const BOARD_PART& part : kBoardParts) {
    if (!IsFitted(part)) continue;
    if (const EFI_STATUS status = part.start(); IsError(status)) {
      Log("board: %a failed: %r", part.name, status);
    }
  }
  return IsProtocolInstalled(PostServicesProtocol::kGuid) ? EFI_SUCCESS : EFI_NOT_STARTED;
}

namespace {

// The board's ROM is started while the PCI bus is still loading the ROMs of later slots, whose
// drivers POST and setup must see. So its entry point only offers a binding for its own device,
// which the host connects once the bus is done and before its boot manager boots anything.
EFI_HANDLE gBoardDevice;
bool gControlTaken;

EFI_STATUS SupportsBoardDevice(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller,
                               const EFI_DEVICE_PATH_PROTOCOL*) {
  return controller == gBoardDevice && !gControlTaken ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS TakeControl(EFI_DRIVER_BINDING_PROTOCOL* binding, EFI_HANDLE controller,
                       const EFI_DEVICE_PATH_PROTOCOL*) {
  if (controller != gBoardDevice || gControlTaken) return EFI_UNSUPPORTED;
  gControlTaken = true;
  EFI_STATUS status = StartBoard(binding->ImageHandle, gST);
  if (!IsError(status)) {
    const PostServicesProtocol& post = *LocateProtocol<PostServicesProtocol>();
    WriteSignOn(post);
    Log("board: running POST");
    status = post.RunPostFlow();
  }
  Log("board: leaving the boot to the host firmware: %r", status);
  return EFI_SUCCESS;
}

// POST may be running or done; the board is never taken off its device.
EFI_STATUS RefuseStop(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE, size_t, EFI_HANDLE*) {
  return EFI_DEVICE_ERROR;
}

constexpr uint32_t kBindingVersion = 0x10;
EFI_DRIVER_BINDING_PROTOCOL gBoardBinding{SupportsBoardDevice, TakeControl, RefuseStop,
                                          kBindingVersion};

}  // namespace

EFI_STATUS BoardEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  BindFirmwareServices(imageHandle, systemTable);
  const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(imageHandle);
  gBoardDevice = image ? image->DeviceHandle : nullptr;
  gBoardBinding.ImageHandle = gBoardBinding.DriverBindingHandle = imageHandle;
  Log("board: loaded at tsc %lu", ReadTimeStampCounter());
  if (!gBoardDevice) return TakeControl(&gBoardBinding, nullptr, nullptr);
  EFI_HANDLE handle = imageHandle;
  if (const EFI_STATUS status = InstallProtocol(handle, &gBoardBinding); IsError(status)) {
    Log("board: no binding: %r", status);
    return TakeControl(&gBoardBinding, gBoardDevice, nullptr);
  }
  return EFI_SUCCESS;
}

}  // namespace board

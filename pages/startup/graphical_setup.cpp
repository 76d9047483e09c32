// One run of the graphical setup, from the choice of a graphics mode to the reset.
#include <optional>

#include "engine/callbacks/callback_context.h"
#include "engine/forms/page_builder.h"
#include "engine/hooks/hooks.h"
#include "engine/model/post_status.h"
#include "engine/model/setup_run.h"
#include "gui/core/toolkit.h"
#include "pages/actions/hot_keys.h"
#include "pages/flash/brisk_flash.h"
#include "pages/front/boot_pages.h"
#include "pages/front/front_page.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/popups/list_popup.h"
#include "pages/popups/message_box_page.h"
#include "pages/popups/progress_popup.h"
#include "pages/startup/screen_handover.h"
#include "pages/startup/setup_entry.h"
#include "platform/hw/hardware.h"
#include "platform/hw/io_ports.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/events.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "post/boot/boot_menu.h"
#include "post/flow/post_flow.h"
#include "post/flow/setup_entry.h"
#include "post/passwords/password_prompt.h"
#include "post/ports.h"
#include "post/services/post_services.h"

namespace {

constexpr uint32_t kSetupScreenWidth = 1024;
constexpr uint32_t kSetupScreenHeight = 768;
constexpr uint32_t kUserSetupProgressCode = 0x03050007;

constexpr uint8_t kFullResetWanted = 0x08;
constexpr uint8_t kFullReset = 0x0E;

bool gSetupEnterSignalled = false;

// The layouts are drawn for 1024 x 768, so that mode is taken wherever the display lists it;
// else the first mode as wide as the layouts, which are then scaled to its height; else the
// current mode, scaled both ways. A failed query ends the list.
void SelectGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* display) {
  if (!display->Mode) return;
  std::optional<uint32_t> chosen;
  for (uint32_t mode = 0; mode < display->Mode->MaxMode; ++mode) {
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    size_t size = 0;
    if (IsError(display->QueryMode(display, mode, &size, &info))) break;
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owned(info);
    if (info->HorizontalResolution != kSetupScreenWidth) continue;
    if (!chosen) chosen = mode;
    if (info->VerticalResolution == kSetupScreenHeight) {
      chosen = mode;
      break;
    }
  }
  if (chosen && *chosen != display->Mode->Mode) display->SetMode(display, *chosen);
}

bool HasUsableMode(const EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  const EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE* mode = display.Mode;
  return mode && mode->MaxMode > 0 && mode->Info && mode->Info->HorizontalResolution > 0 &&
         mode->Info->VerticalResolution > 0;
}

// Whoever asks the post manager for a box or a menu during setup gets a graphical one.
PostServicesProtocol MakeGraphicalPostServices() {
  PostServicesProtocol services = gPostServices;
  services.ShowGraphicsMessageBox = ShowGuiMessageBox;
  services.CreateProgressBar = [](size_t, size_t, size_t, size_t, size_t) { return EFI_SUCCESS; };
  services.UpdateProgressBar = [] { return EFI_SUCCESS; };
  services.ShowPostMenu = ShowGuiPostMenu;
  services.ShowProgressBox = ShowGuiProgressBox;
  return services;
}

// However the menu is left without a choice, the default order boots; Escape, which the graphical
// menu reports as EFI_UNSUPPORTED, also runs the hook before a boot.
EFI_STATUS ShowBootPopupMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId,
                             POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  ShowLoadingPage();
  const EFI_STATUS status = ShowGuiPostMenu(handle, titleId, helpId, items, count, selection);
  return status == EFI_UNSUPPORTED ? EFI_ABORTED : status;
}

// Returns when "Enter Setup" was chosen, or nothing could be booted.
void RunBootPopupMenu() {
  gSetupRequested = false;
  PrepareBootMenuList();
  RunBootMenu(ShowBootPopupMenu);
  const ScreenHandover handover;
  RunHook(HookBootBbsPopupSelection, BootBbsPopupSelection);
  gSetupRequested = true;
}

// The pages that are there for the whole run, whether or not it shows the forms.
void BuildPermanentPages() {
  InstallSetupHotKeys();
  BuildFrontPage();
  BuildMessageBoxPage();
  BuildBootPriorityPage();
  // This asks for the password, before any page is shown, the firmware update's included.
  BuildBootDevicePage();
  BuildProgressPopup();
}

void ShowFirstPage() {
  if (IsFlashBootMode()) return EnterBriskFlash();
  EnterSetup();
  if (IsBriskFlashRequested()) EnterBriskFlash();
}

void GraphicalSetupMain() {
  BuildPermanentPages();
  const ScopedValue services(gPostServices, MakeGraphicalPostServices());
  if (gPostStatus == PostStatus::BootMenuRequested) RunBootPopupMenu();
  gPostStatus = PostStatus::InSetup;
  ShowFirstPage();
  if (!GetUiSystem().IsMainExit()) GetUiSystem().RunMainLoop();
}

void EndGraphicalSetup() {
  ReleaseRunState();
  FreeAllPages();
  StopToolkit();
  if (IsSetupModelBuilt()) StopSetupDriver(EFI_SUCCESS);
}

void ResetMachine() {
  RunHook(HookBeforeSetupReset);
  if (ReadPort8(kResetControlPort) & kFullResetWanted) {
    WritePort8(kResetControlPort, kFullReset);
  } else {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
}

EFI_STATUS StartGraphicalSetup() {
  auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!display) return EFI_UNSUPPORTED;
  SelectGraphicsMode(display);
  if (!HasUsableMode(*display)) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = StartToolkit(display); IsError(status)) return status;
  GraphicalSetupMain();
  EndGraphicalSetup();
  if (gResetRequired) ResetMachine();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS RunGraphicalSetup() {
  gSetupActive = true;
  UpdateSetupVersionString();
  const EFI_STATUS status = StartGraphicalSetup();
  gSetupActive = false;
  return status;
}

void SignalSetupEnter() {
  if (gSetupEnterSignalled) return;
  SignalProtocolEvent(UVO_SETUP_ENTER_EVENT_GUID);
  gSetupEnterSignalled = true;
  RunHook(HookProcessEnterSetup, CheckSetupPassword);
  // The password prompt may have changed the mode.
  auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (display && (gPostStatus == PostStatus::EnteringSetup || gPostStatus == PostStatus::InSetup)) {
    SelectGraphicsMode(display);
  }
  SignalProtocolEvent(UVO_SETUP_ENTER_EVENT_GUID);
  ReportStatusCodeValue(EFI_PROGRESS_CODE, kUserSetupProgressCode);
}

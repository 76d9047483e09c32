#include "driver/startup.h"

#include <utility>

#include "engine/base/hii_font.h"
#include "engine/base/hii_services.h"
#include "engine/browser/form_browser.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/callbacks/refresh_events.h"
#include "engine/forms/page_builder.h"
#include "engine/hooks/hooks.h"
#include "engine/model/post_status.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "engine/values/variable_cache.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/console/console.h"
#include "post/flow/hot_keys.h"
#include "post/flow/post_flow.h"
#include "post/logo/bgrt.h"
#include "post/ports.h"
#include "post/services/post_services.h"
#include "post/text/pages/application.h"
#include "post/text/screen/screen_buffer.h"
#include "resources/string_ids.h"

namespace {

constexpr EFI_STRING_ID kThirdScreenTitleId = 22;

// Carries the post-manager, form-browser and logo-state protocols.
EFI_HANDLE gPostManagerHandle;

// The driver starts even without its strings; their lookups then fail.
void RegisterOwnStrings(EFI_HANDLE image) {
  void* packages = nullptr;
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database ||
      IsError(gBS->OpenProtocol(image, &EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, &packages, image,
                                nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL))) {
    return;
  }
  database->NewPackageList(database, static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(packages), nullptr,
                           &gHiiHandle);
}

void UnregisterOwnStrings() {
  if (!gHiiHandle) return;
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  database->RemovePackageList(database, std::exchange(gHiiHandle, nullptr));
}

EFI_STATUS LoadSetupData(EFI_HANDLE image) {
  const EFI_STATUS status = LoadSetupDataSection(image);
  if (IsError(status)) return StopSetupDriver(status);
  InitSetupDataPointers();
  gScreenTitleIds = {static_cast<EFI_STRING_ID>(StringId::SetupTitle),
                     static_cast<EFI_STRING_ID>(StringId::SetupVersion), kThirdScreenTitleId};
  return LoadVariableCache();
}

// POST can do without the browser and the logo state, but not without the post manager.
EFI_STATUS InstallOwnProtocols() {
  const EFI_STATUS status = InstallProtocol(gPostManagerHandle, &gPostServices);
  if (IsError(status)) return status;
  RemoveOtherFormBrowsers();
  InstallProtocol(gPostManagerHandle, &gFormBrowser);
  InstallProtocol(gPostManagerHandle, &gLogoStateProtocol);
  return EFI_SUCCESS;
}

void UninstallOwnProtocols() {
  EFI_HANDLE handle = std::exchange(gPostManagerHandle, nullptr);
  if (!handle) return;
  UninstallProtocol(handle, &gLogoStateProtocol);
  UninstallProtocol(handle, &gFormBrowser);
  UninstallProtocol(handle, &gPostServices);
}

EFI_STATUS StartPostManager() {
  RunHook(HookDriverStartup, InitPostState);
  gPostStatus = PostStatus::DriverStarted;
  EFI_STATUS status = InstallOwnProtocols();
  if (!IsError(status)) status = RegisterConsoleNotifications();
  if (IsError(status)) {
    // The image is about to be unloaded, so nothing may still point into it.
    StopHotKeyTimer();
    UnregisterConsoleNotifications();
    UninstallOwnProtocols();
    UninstallPostHotKeyProtocol();
  }
  return status;
}

}  // namespace

EFI_STATUS StartSetupDriver(EFI_HANDLE image) {
  RegisterOwnStrings(image);
  EFI_STATUS status = LocateHiiProtocols();
  if (!IsError(status)) status = InitScreenBuffers();
  if (!IsError(status)) status = LoadSetupData(image);
  if (!IsError(status)) status = StartPostManager();
  if (IsError(status)) {
    DebugPrint("Setup driver not started: %r\n", status);
    FreeVariableCache();
    FreeNvramCache();
    FreeScreenBuffers();
    UnregisterOwnStrings();
  }
  return status;
}

EFI_STATUS StopSetupDriver(EFI_STATUS status) {
  ReleaseTextApplication(gPostEntryCount > 2);
  CloseRefreshEvents();
  CallAllQuestionCallbacks(CallbackRequest::FormClose);
  FreeVariableCache();
  FreeParsedSetupData();
  FreeGlyphWidthCache();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
    console->Reset(console, false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
  }
  return status;
}

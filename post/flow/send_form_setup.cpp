// Setup on another driver's request, which may come at any point of POST.
#include "engine/ports.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/console/console.h"
#include "post/flow/hot_keys.h"
#include "post/flow/post_flow.h"
#include "post/ports.h"
#include "post/text/objects/screen_layout.h"

void PrepareSendFormConsole() {
  if (!gConsoleControl) InitializeConsole();
}

EFI_STATUS RunSendFormSetup() {
  UpdateVersionStrings();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const bool setupRequested = gSetupRequested;
  StopHotKeyTimer();
  const EFI_STATUS status = RunGraphicalSetup();
  gSetupRequested = setupRequested;
  return status;
}

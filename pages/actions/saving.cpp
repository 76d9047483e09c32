#include "pages/actions/saving.h"

#include "engine/commit/commit_actions.h"
#include "engine/expressions/conditions.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/front/front_page.h"
#include "pages/popups/message_box_page.h"
#include "platform/protocols/post_services.h"

bool IsSaveRefused() {
  if (!CheckNoSubmitIf()) return false;
  ReturnToFormPage();
  return true;
}

bool SaveSetupValues() {
  const EFI_STATUS status = SaveBootOrder();
  if (!IsError(status)) return true;
  if (status != EFI_ABORTED) ShowMessageBox(kSaveFailedBox, MessageBoxType::kOk);
  ReturnToFormPage();
  return false;
}

bool SaveAndLeaveSetup() {
  if (IsSaveRefused()) return false;
  CommitBriskSettings();
  if (!SaveSetupValues()) return false;
  // Only now: setup stays open after a failed save, and the layout must not run ahead of it.
  SaveFrontPageLayout();
  GetUiSystem().SetMainExit();
  return true;
}

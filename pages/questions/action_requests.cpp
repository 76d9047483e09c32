// What a driver may ask of the browser from its callback.
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/page_values.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "pages/actions/confirmations.h"
#include "pages/model/page_display.h"
#include "pages/popups/message_box_page.h"
#include "pages/questions/form_navigation.h"
#include "platform/protocols/post_services.h"

namespace {

// Drivers are also called back outside setup, where there is nobody to ask.
void AskUser(void (*confirm)()) {
  if (gCurrentPageNode) confirm();
}

void DiscardShownForm() { DiscardPageValues(gCurrentPageId); }

// A change that did not reach its store is reported, and the form stays with the values it shows.
bool SubmitShownForm() {
  if (!IsError(SubmitPageValues(gCurrentPageId))) return true;
  if (gCurrentPageNode) ShowMessageBox(kSaveFailedBox, MessageBoxType::kOk);
  return false;
}

}  // namespace

EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: AskUser(ConfirmResetWithoutSaving); break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: AskUser(ConfirmSaveAndExit); break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT: AskUser(ConfirmExitWithoutSaving); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      if (SubmitShownForm()) GoToParentPage();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardShownForm();
      GoToParentPage();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: SubmitShownForm(); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD: DiscardShownForm(); break;
    default: break;
  }
  ClearVisitedPages();
  return EFI_SUCCESS;
}

// What a driver may ask of the browser from its callback.
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/page_values.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "pages/actions/confirmations.h"
#include "pages/model/page_display.h"
#include "pages/questions/form_navigation.h"

namespace {

// Drivers are also called back outside setup, where there is nobody to ask.
void AskUser(void (*confirm)()) {
  if (gCurrentPageNode) confirm();
}

}  // namespace

// A discard is of the question's own form even where another form shows it, as the Starlist tab
// and the search results do: the form that happens to be open may hold edits of its own.
EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request, size_t pageId) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: AskUser(ConfirmResetWithoutSaving); break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: AskUser(ConfirmSaveAndExit); break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT: AskUser(ConfirmExitWithoutSaving); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      SubmitPageValues(gCurrentPageId);
      GoToParentPage();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardPageValues(pageId);
      GoToParentPage();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: SubmitPageValues(gCurrentPageId); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD: DiscardPageValues(pageId); break;
    default: break;
  }
  ClearVisitedPages();
  return EFI_SUCCESS;
}

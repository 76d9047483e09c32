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

// A change that did not reach its store is reported, and the form stays with the values it shows.
bool SubmitForm(size_t pageId) {
  if (!IsError(SubmitPageValues(pageId))) return true;
  if (gCurrentPageNode) ShowMessageBox(kSaveFailedBox, MessageBoxType::kOk);
  return false;
}

}  // namespace

// A submit or a discard is of the question's own form even where another form shows it, as the
// Starlist tab and the search results do: the form that happens to be open may hold edits of its
// own, or none of the question's. Only the question's form is left, and only where it is shown.
EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request, size_t pageId) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: AskUser(ConfirmResetWithoutSaving); break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: AskUser(ConfirmSaveAndExit); break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT: AskUser(ConfirmExitWithoutSaving); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      if (SubmitForm(pageId)) GoToParentPage(pageId);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardPageValues(pageId);
      GoToParentPage(pageId);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: SubmitForm(pageId); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD: DiscardPageValues(pageId); break;
    default: break;
  }
  ClearVisitedPages();
  return EFI_SUCCESS;
}

#include "pages/questions/form_navigation.h"

#include <algorithm>

#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "gui/ports.h"
#include "pages/actions/confirmations.h"
#include "pages/advanced/form_pages.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/questions/dynamic_entries.h"
#include "pages/questions/ports.h"
#include "pages/questions/question_rows.h"

NodeRef gAdvancedModeRoot;
NodeRef gAdvancedModeFocus;
NodeRef gCurrentTabPage;
EFI_FORM_ID gCurrentFormId = 0;
bool gRestoreFocusPending = false;

namespace {

// Where the focus was on a form that its driver withdrew, for when it comes back updated.
struct WITHDRAWN_FOCUS {
  EFI_HII_HANDLE hiiHandle = nullptr;
  EFI_FORM_ID formId = 0;
  QUESTION_KEY question;
};

void ResumeWithdrawnFocus(GUI_NODE& pageNode) {
  const WITHDRAWN_FOCUS focus = std::exchange(RunState<WITHDRAWN_FOCUS>(), {});
  const PAGE_INFO& page = *pageNode.page;
  if (!focus.hiiHandle || focus.hiiHandle != page.hiiHandle || focus.formId != page.formId) return;
  pageNode.rememberedQuestion = focus.question;
  pageNode.rememberedQuestion.pageId = page.pageId;
  gRestoreFocusPending = true;
}

void RebuildQuestionRows(GUI_NODE& list, PAGE_INFO& page) {
  // New widgets for the list itself as well, which forget how far it was scrolled.
  DestroyNodeWidgets(list);
  ForEachChildNode(list, [](GUI_NODE& row) {
    if (row.control) FreeNodeTree(&row);
  });
  BuildQuestionList(list, page);
}

}  // namespace

PAGE_INFO* FindPageByForm(EFI_FORM_ID formId) {
  return FindPageByFormSetAndForm(SECURE_BOOT_SETUP_FORMSET_GUID, formId);
}

void SyncDynamicQuestions(GUI_NODE& pageNode) {
  gRestoreFocusPending = false;
  GUI_NODE* list = FindQuestionList(&pageNode);
  if (!list || !pageNode.page) return;
  ResumeWithdrawnFocus(pageNode);
  if (std::ranges::none_of(pageNode.page->controls, IsDynamicQuestion)) return;
  RebuildQuestionRows(*list, *pageNode.page);
  gRestoreFocusPending = true;
}

void GoToParentPage(size_t pageId) {
  const GUI_NODE* pageNode = FindFormPageNode(pageId);
  if (!pageNode || pageNode != gCurrentTabPage.Get()) return;
  if (!GoBackOneForm()) ConfirmReturnToFrontPage();
}

void ReloadShownForm() {
  const Ref<GUI_NODE> pageNode = gCurrentTabPage.Get();
  if (!pageNode) return;
  SyncDynamicQuestions(*pageNode);
  UpdateNode(pageNode);
  if (!std::exchange(gRestoreFocusPending, false)) return;
  if (!FocusNode(FindQuestionRow(pageNode, pageNode->rememberedQuestion))) FocusNode(pageNode);
}

void DropFormPage(const PAGE_INFO& page) {
  GUI_NODE* pageNode = FindFormPageNode(page.pageId);
  const bool shown = pageNode && pageNode == gCurrentTabPage;
  if (shown) {
    RunState<WITHDRAWN_FOCUS>() = {page.hiiHandle, page.formId, pageNode->rememberedQuestion};
  }
  FreeNodeTree(pageNode);
  // The focus went with the page; a click on a tab moves the focus only from a focused view.
  if (shown) ParkFocusOnTab();
}

// The pages of a changed form set were dropped, and the records of all others stay where they are.
// Only the entries that lead to other form sets can be out of date.
void RebindFormPages() { ReloadShownForm(); }

void ShowRefreshedPage() { ShowPage(gAdvancedModeRoot, gAdvancedModeFocus); }

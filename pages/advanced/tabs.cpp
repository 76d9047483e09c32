#include "pages/advanced/tabs.h"

#include <algorithm>

#include "engine/callbacks/callback_context.h"
#include "engine/forms/package_changes.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "gui/containers/page_container.h"
#include "pages/advanced/form_pages.h"
#include "pages/advanced/shell.h"
#include "pages/hardware/board_info.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/questions/ports.h"
#include "pages/questions/question_rows.h"
#include "pages/starlist/starlist.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Tab, Underline };

struct TAB {
  NodeRef button;
  uint16_t pageId;
  EFI_FORM_ID formId;
  // What the tab opens: the last page that was open under it.
  uint16_t targetPageId;
};

struct TAB_STATE {
  std::vector<TAB> tabs;
  NodeRef previousPage;
  bool starlistActive = false;
  // How many submenus down from the Starlist the open page is.
  size_t starlistDepth = 0;
  // While the focus is put on a tab for want of a question, which is not to open it again.
  bool parkingFocus = false;
};

TAB_STATE& State() { return RunState<TAB_STATE>(); }

constexpr auto kTabStyle =
    theme::Extend(theme::kLink, {{Attribute::TextSize, 15},
                                 {Attribute::TextAlignX, Alignment::Centre},
                                 {Attribute::ActivateOnFocus, true},
                                 {Attribute::SelectedTextColour, theme::kAmber},
                                 {Attribute::FocusTextColour, theme::kTextOnAmber},
                                 {Attribute::HoverFocusTextColour, theme::kTextOnAmber},
                                 {Attribute::FocusBackground, theme::kAmber},
                                 {Attribute::HoverFocusBackground, theme::kBrightAmber},
                                 {Attribute::HoverBackground, theme::kRowFocus}});

constexpr auto kUnderlineStyle = theme::Fill(theme::kAmber);

template <typename Key>
TAB* FindTab(Key TAB::*member, Key key) {
  const auto tab = std::ranges::find(State().tabs, key, member);
  return tab != State().tabs.end() ? &*tab : nullptr;
}

TAB* FindTabAbove(const PAGE_INFO& page) {
  if (State().starlistActive) return FindTab(&TAB::formId, kStarlistFormId);
  return FindTab(&TAB::pageId, GetFormTrail(page).front()->pageId);
}

// Makes the page's tab the selected one, and has it come back to this page.
void UpdateTabPage(const PAGE_INFO& page) {
  TAB* tab = FindTabAbove(page);
  if (!tab) return;
  tab->targetPageId = page.pageId;
  gAdvancedModeFocus = tab->button;
  UpdateNode(FindShellPart(ShellPart::TabStrip));
  if (CView* strip = FindShellPart(ShellPart::TabStrip)->View()) {
    strip->SetRememberedFocus(tab->button->View());
    strip->UpdateSelection();
  }
}

CPageContainer* GetPageWidget(const NodeRef& node) {
  return node && node->code == ControlCode::FormPage ? node->WidgetAs<CPageContainer>() : nullptr;
}

void StopTabSlides() {
  for (const NodeRef& page : {State().previousPage, gCurrentTabPage}) {
    if (CPageContainer* widget = GetPageWidget(page)) widget->SlideEnd();
  }
}

void AnimateTabChange() {
  if (CPageContainer* previous = GetPageWidget(State().previousPage)) {
    previous->SetFadeOut(true);
    previous->StartSlide();
  }
  if (CPageContainer* current = GetPageWidget(gCurrentTabPage)) current->StartSlide();
  GetUiSystem().FireIfRequested(UiEvent::Animate);
}

void FocusFormPage(GUI_NODE& page) {
  gFormFocusControl = &page;
  const bool restore = std::exchange(gRestoreFocusPending, false);
  if (restore && FocusNode(FindQuestionRow(&page, page.rememberedQuestion))) return;
  if (!FocusNode(&page)) ParkFocusOnTab();
}

void ListFavourites(GUI_NODE& page) {
  GUI_NODE& list = *FindQuestionList(&page);
  FreeChildNodes(list);
  for (CONTROL_INFO* question : GetFavourites()) BuildQuestionRow(list, *question);
  RefreshNode(&list);
}

// False when the page has no node.
bool ShowFormPage(size_t pageId) {
  const Ref<GUI_NODE> page = ProvideFormPage(pageId);
  if (!page) return false;
  StopTabSlides();
  ForEachChildNode(*FindShellPart(ShellPart::FormHost),
                   [&page](GUI_NODE& other) { SetNodeShown(&other, &other == page.Get()); });
  State().previousPage = std::exchange(gCurrentTabPage, page.Get());
  ForgetWithdrawnShownForm();
  gCurrentPageId = page->page->pageId;
  gCurrentFormId = page->page->formId;
  UpdateTabPage(*page->page);
  SetNodeText(FindShellPart(ShellPart::HelpText), u"");

  if (IsBoardForm(*page->page, kStarlistFormId)) ListFavourites(*page);
  SyncDynamicQuestions(*page);
  UpdateNode(page);
  if (CView* view = page->View()) view->BringToFront();
  FocusFormPage(*page);
  return true;
}

void OpenTab(const TAB& tab) {
  State().starlistActive = tab.formId == kStarlistFormId;
  if (!ShowFormPage(tab.targetPageId)) ShowFormPage(tab.pageId);
}

void OnTabSelected(uint16_t pageId) {
  if (State().parkingFocus) return;
  OpenTab(*FindTab(&TAB::pageId, pageId));
  if (State().previousPage != gCurrentTabPage && IsTabAnimationEnabled()) AnimateTabChange();
}

void AppendTab(const PAGE_INFO& page) {
  GUI_NODE& button =
      AppendChildNode(*FindShellPart(ShellPart::TabStrip),
                      {Row::Tab, {}, WidgetKind::PushButton, {0, 0, 120, 29}, kTabStyle});
  button.behaviour.value = [&page] { return GetFormTitle(page); };
  button.behaviour.onActivate = [pageId = page.pageId] { OnTabSelected(pageId); };
  // Unlike the tint of the selected tab, this shows under the pointer too.
  GUI_NODE& underline = AppendChildNode(
      button, {Row::Underline, {}, WidgetKind::Picture, {0, 26, 120, 3}, kUnderlineStyle});
  underline.behaviour.state = [&button] {
    return gAdvancedModeFocus == &button ? WidgetState::Normal : WidgetState::Hidden;
  };
  State().tabs.push_back({&button, page.pageId, page.formId, page.pageId});
}

}  // namespace

void BuildAdvancedModeTabs() {
  for (const auto& page : gPageList) {
    if (IsTabPage(*page)) AppendTab(*page);
  }
}

void ParkFocusOnTab() {
  if (!gAdvancedModeFocus) return;
  const ScopedValue parking(State().parkingFocus, true);
  gFormFocusControl = gAdvancedModeFocus;
  FocusNode(gAdvancedModeFocus);
}

void SelectTabByForm(EFI_FORM_ID formId) {
  if (const TAB* tab = FindTab(&TAB::formId, formId)) OpenTab(*tab);
}

void OpenAdvancedMode(const PAGE_INFO& page) {
  gFormPageNode = gAdvancedModeRoot;
  {
    const ScopedValue parking(State().parkingFocus, true);
    ShowPage(gAdvancedModeRoot);
  }
  State().starlistActive = false;
  ShowFormPage(page.pageId);
}

void GoToQuestion(const CONTROL_INFO& question) {
  State().starlistActive = false;
  if (!ShowFormPage(question.pageId)) return;
  FocusNode(FindQuestionRow(gCurrentTabPage, {question.pageId, question.indexInPage}));
}

void ReloadStarlistTab() {
  TAB* tab = FindTab(&TAB::formId, kStarlistFormId);
  if (!TakeStarlistChange() || !tab) return;
  tab->targetPageId = tab->pageId;
  State().starlistDepth = 0;
  if (State().starlistActive) OpenTab(*tab);
}

void GoToFormPage(size_t pageId) {
  if (!gAdvancedModeRoot) return;
  TAB_STATE& state = State();
  const size_t depth = state.starlistDepth;
  // Before the page is shown, as its path row tells the way back from it.
  if (state.starlistActive && pageId != gCurrentPageId) ++state.starlistDepth;
  if (ShowFormPage(pageId)) {
    if (gCurrentFormId == kStarlistFormId) state.starlistDepth = 0;
    return;
  }
  state.starlistDepth = depth;
  // The open page was withdrawn, and there is no way up from it.
  if (!gCurrentTabPage) SelectTabByForm(kMainFormId);
}

std::optional<size_t> GetStarlistDepth() {
  if (!State().starlistActive) return std::nullopt;
  return State().starlistDepth;
}

bool GoBackOneForm() {
  const PAGE_INFO* page = GetPageRecord(gCurrentPageId);
  if (!page) return false;
  TAB_STATE& state = State();
  const bool toStarlist = state.starlistActive && state.starlistDepth == 1;
  const PAGE_INFO* parent = toStarlist ? FindPageByForm(kStarlistFormId) : GetParentForm(*page);
  if (!parent) return false;
  const size_t depth = state.starlistDepth;
  if (state.starlistActive && state.starlistDepth > 0) --state.starlistDepth;
  if (ShowFormPage(parent->pageId)) return true;
  state.starlistDepth = depth;
  return false;
}

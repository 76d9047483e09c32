// The form pages of Advanced Mode, and the ways between them. See also pages/questions/ports.h.
#pragma once

#include <optional>

#include "engine/ports.h"
#include "pages/model/node.h"

inline constexpr EFI_FORM_ID kTabAnchorFormId = 10001;
inline constexpr EFI_FORM_ID kStarlistFormId = 10003;

// The attributes of every QuestionLayout, for a list that is kQuestionListWidth wide.
extern const LayoutTable kQuestionLayout;
inline constexpr int16_t kQuestionListWidth = 792;

// The ids have their roles in the board's form set only.
bool IsBoardForm(const PAGE_INFO& page, EFI_FORM_ID formId);

// False for a page that is absent, hidden or only the anchor of the tabs.
bool IsFormPageShown(const PAGE_INFO& page);

// A top form that is shown, and so has a tab.
bool IsTabPage(const PAGE_INFO& page);

// The page's node, built now if need be; null when it gets none.
GUI_NODE* ProvideFormPage(size_t pageId);

// Opens the tab of this form. Nothing when it has none.
void SelectTabByForm(EFI_FORM_ID formId);

// Opens the question's form under its own tab, with the focus on its row.
void GoToQuestion(const CONTROL_INFO& question);

// After the favourites have changed.
void ReloadStarlistTab();

// To the page that the open one was reached from; false on a tab's own page.
bool GoBackOneForm();

// Null for a top form.
const PAGE_INFO* GetParentForm(const PAGE_INFO& page);
// From a top form down to the page itself.
std::vector<const PAGE_INFO*> GetFormTrail(const PAGE_INFO& page);

// While the Starlist tab is open: how many submenus down from it the open page is.
std::optional<size_t> GetStarlistDepth();

std::u16string GetFormTitle(const PAGE_INFO& page);
// "Advanced\CPU Configuration", or under the Starlist tab "Starlist\CPU Configuration"
std::u16string GetFormPath(const PAGE_INFO& page);

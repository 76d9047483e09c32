// The form that is shown, and the ways from one form to another.
#pragma once

#include "pages/model/node.h"

inline constexpr EFI_FORM_ID kMainFormId = 10004;
inline constexpr EFI_FORM_ID kMonitorFormId = 10013;

extern NodeRef gAdvancedModeRoot;
// The tab that was selected last.
extern NodeRef gAdvancedModeFocus;
// The node whose question list is being edited: a form page of Advanced Mode, or the search page.
extern NodeRef gCurrentTabPage;
extern EFI_FORM_ID gCurrentFormId;

// SyncDynamicQuestions has replaced rows, so the focus has to go back to the remembered question.
extern bool gRestoreFocusPending;

// The first live page of the board's main form set with this form id, or null.
PAGE_INFO* FindPageByForm(EFI_FORM_ID formId);

// To be called before a form page is shown: builds the rows of its dynamic questions anew, such as
// those with one entry per boot option.
void SyncDynamicQuestions(GUI_NODE& pageNode);

// Leaves the form when it is the one shown, for its parent or, on a top form, with the question
// "Exit Without Saving". Where another page shows its questions, as the Starlist tab and the search
// results do, that page stays.
void GoToParentPage(size_t pageId);

// Builds the dynamic questions of the form that is shown anew, and keeps the focus on its question.
void ReloadShownForm();

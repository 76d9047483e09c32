// The live setup data model and the ways to find things in it. Until BuildSetupPages has run, and
// after FreeParsedSetupData, it is the built-in model with no page bound to a form.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/model/records.h"
#include "platform/protocols/setup_variables.h"

// Whether the page is one of the eight forms of that set which setup shows as tabs.
bool IsMainTabPage(const PAGE_INFO& page);

// These lists grow when drivers add forms, which any driver callback or message box may bring
// about: a loop that makes such calls must count positions and not hold iterators.
extern std::vector<std::unique_ptr<PAGE_INFO>> gPageList;
extern std::vector<VARIABLE_INFO> gVariableList;
extern std::vector<FORMSET_ID> gFormSetList;
extern std::vector<FORMSET_INFO> gFormSetInfo;

// Makes the live model a copy of the built-in one.
void InitSetupDataPointers();

// All of these give null or nothing when there is no such thing.
PAGE_INFO* GetPageRecord(size_t pageId);
CONTROL_INFO* GetPageControl(size_t pageId, size_t index);  // of a live page
VARIABLE_INFO* GetVariableRecord(uint32_t variableIndex);
FORMSET_INFO* FindFormSetInfo(EFI_HII_HANDLE hiiHandle);

FORMSET_ID GetPageFormSetId(const PAGE_INFO& page);

// The title and help strings of the handle's FORM_SET; EFI_INVALID_PARAMETER when it has none.
EFI_STATUS GetFormSetTitle(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID& titleId, EFI_STRING_ID& helpId);

// The first live page that fits.
PAGE_INFO* FindPageByFormSetAndForm(const EFI_GUID& formSet, EFI_FORM_ID formId);
PAGE_INFO* FindPageByFormSetGuid(const EFI_GUID& formSet);
PAGE_INFO* FindPageByHandle(EFI_HII_HANDLE hiiHandle);

// A question of this page.
CONTROL_INFO* FindControlByQuestionId(size_t pageId, EFI_QUESTION_ID questionId);
// A question of this page, else of the first page of the same HII handle that has it.
CONTROL_INFO* FindQuestion(size_t pageId, EFI_QUESTION_ID questionId);
CONTROL_INFO* FindRule(size_t pageId, uint8_t ruleId);

// The first variable that the control's form set declared under this varstore id.
std::optional<uint32_t> FindVariableIndex(EFI_VARSTORE_ID varStoreId, const CONTROL_INFO& control);

// Brings the lookups above up to date with the page list.
void IndexSetupPages();

// Calls `visit` with every control of every live page. `visit` may call drivers.
template <typename Visit>
void ForEachLiveControl(Visit visit) {
  for (size_t pageId = 0; pageId < gPageList.size(); ++pageId) {
    for (size_t i = 0; CONTROL_INFO* control = GetPageControl(pageId, i); ++i) visit(*control);
  }
}

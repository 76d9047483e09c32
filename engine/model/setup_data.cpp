#include "engine/model/setup_data.h"

#include <algorithm>
#include "engine/model/key_index.h"
#include "engine/model/setup_section.h"

std::vector<std::unique_ptr<PAGE_INFO>> gPageList;
std::vector<VARIABLE_INFO> gVariableList;
std::vector<FORMSET_ID> gFormSetList;
std::vector<FORMSET_INFO> gFormSetInfo;

namespace {

// Each keeps the first of several candidates, in page order.
struct PAGE_LOOKUPS {
  KeyIndex<CONTROL_INFO*> questionOfHandle;
  KeyIndex<CONTROL_INFO*> questionOfPage;  // only those whose id an earlier page has, too
  KeyIndex<CONTROL_INFO*> ruleOfPage;
  KeyIndex<PAGE_INFO*> formOfFormSet;
  KeyIndex<PAGE_INFO*> firstOfFormSet;
  KeyIndex<PAGE_INFO*> firstOfHandle;
};

PAGE_LOOKUPS gLookups;

uintptr_t KeyOf(EFI_HII_HANDLE hiiHandle) { return reinterpret_cast<uintptr_t>(hiiHandle); }

template <typename Record>
Record* Find(KeyIndex<Record*>& index, uintptr_t owner, uint32_t id) {
  Record** found = index.Find({owner, id});
  return found ? *found : nullptr;
}

void IndexControl(const PAGE_INFO& page, CONTROL_INFO& control) {
  if (control.type == ControlType::Rule) {
    gLookups.ruleOfPage.Add({page.pageId, control.questionId}, &control);
  } else if (IsQuestionOp(control.question.Code())) {
    const CONTROL_INFO* first =
        gLookups.questionOfHandle.Add({KeyOf(page.hiiHandle), control.questionId}, &control);
    if (first->pageId != page.pageId) {
      gLookups.questionOfPage.Add({page.pageId, control.questionId}, &control);
    }
  }
}

// One GUID may stand in the form set list several times, with different classes.
PAGE_INFO* FindFirstPage(KeyIndex<PAGE_INFO*>& index, const EFI_GUID& formSet, uint32_t id) {
  PAGE_INFO* first = nullptr;
  for (size_t i = 0; i < gFormSetList.size(); ++i) {
    PAGE_INFO* page = gFormSetList[i].guid == formSet ? Find(index, i, id) : nullptr;
    if (page && (!first || page->pageId < first->pageId)) first = page;
  }
  return first;
}

}  // namespace

void InitSetupDataPointers() {
  gLookups = {};
  gFormSetInfo.clear();
  gVariableList = gBuiltinSetupData.variables;
  gFormSetList = gBuiltinSetupData.formSets;
  gPageList.clear();
  for (const BUILTIN_PAGE& builtin : gBuiltinSetupData.pages) {
    gPageList.push_back(std::make_unique<PAGE_INFO>(builtin.page));
  }
}

void IndexSetupPages() {
  gLookups = {};
  // Sized once: each growth would move every question in the table again.
  size_t controls = 0;
  for (const auto& page : gPageList) controls += page->IsLive() ? page->controls.size() : 0;
  gLookups.questionOfHandle.Reserve(controls);
  gLookups.formOfFormSet.Reserve(gPageList.size());
  for (const auto& page : gPageList) {
    if (!page->IsLive()) continue;
    gLookups.formOfFormSet.Add({page->formSetIndex, page->formId}, page.get());
    gLookups.firstOfFormSet.Add({page->formSetIndex, 0}, page.get());
    gLookups.firstOfHandle.Add({KeyOf(page->hiiHandle), 0}, page.get());
    for (CONTROL_INFO& control : page->controls) IndexControl(*page, control);
  }
}

PAGE_INFO* GetPageRecord(size_t pageId) {
  return pageId < gPageList.size() ? gPageList[pageId].get() : nullptr;
}

CONTROL_INFO* GetPageControl(size_t pageId, size_t index) {
  PAGE_INFO* page = GetPageRecord(pageId);
  return page && page->IsLive() && index < page->controls.size() ? &page->controls[index] : nullptr;
}

VARIABLE_INFO* GetVariableRecord(uint32_t variableIndex) {
  return variableIndex < gVariableList.size() ? &gVariableList[variableIndex] : nullptr;
}

FORMSET_INFO* FindFormSetInfo(EFI_HII_HANDLE hiiHandle) {
  for (FORMSET_INFO& info : gFormSetInfo) {
    if (info.hiiHandle == hiiHandle) return &info;
  }
  return nullptr;
}

FORMSET_ID GetPageFormSetId(const PAGE_INFO& page) {
  return page.formSetIndex < gFormSetList.size() ? gFormSetList[page.formSetIndex] : FORMSET_ID{};
}

bool IsMainTabPage(const PAGE_INFO& page) {
  constexpr EFI_FORM_ID kTabForms[] = {10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018};
  return GetPageFormSetId(page).guid == SECURE_BOOT_SETUP_FORMSET_GUID &&
         std::ranges::count(kTabForms, page.formId) != 0;
}

EFI_STATUS GetFormSetTitle(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID& titleId,
                           EFI_STRING_ID& helpId) {
  const FORMSET_INFO* info = FindFormSetInfo(hiiHandle);
  if (!info || !info->formSet) return EFI_INVALID_PARAMETER;
  const auto formSet = info->formSet.As<EFI_IFR_FORM_SET>();
  titleId = formSet.FormSetTitle;
  helpId = formSet.Help;
  return EFI_SUCCESS;
}

PAGE_INFO* FindPageByFormSetAndForm(const EFI_GUID& formSet, EFI_FORM_ID formId) {
  return FindFirstPage(gLookups.formOfFormSet, formSet, formId);
}

PAGE_INFO* FindPageByFormSetGuid(const EFI_GUID& formSet) {
  return FindFirstPage(gLookups.firstOfFormSet, formSet, 0);
}

PAGE_INFO* FindPageByHandle(EFI_HII_HANDLE hiiHandle) {
  return Find(gLookups.firstOfHandle, KeyOf(hiiHandle), 0);
}

CONTROL_INFO* FindQuestion(size_t pageId, EFI_QUESTION_ID questionId) {
  const PAGE_INFO* page = GetPageRecord(pageId);
  if (!page || !page->IsLive()) return nullptr;
  CONTROL_INFO* own = Find(gLookups.questionOfPage, pageId, questionId);
  return own ? own : Find(gLookups.questionOfHandle, KeyOf(page->hiiHandle), questionId);
}

CONTROL_INFO* FindControlByQuestionId(size_t pageId, EFI_QUESTION_ID questionId) {
  CONTROL_INFO* control = FindQuestion(pageId, questionId);
  return control && control->pageId == pageId ? control : nullptr;
}

CONTROL_INFO* FindRule(size_t pageId, uint8_t ruleId) {
  return Find(gLookups.ruleOfPage, pageId, ruleId);
}

std::optional<uint32_t> FindVariableIndex(EFI_VARSTORE_ID varStoreId, const CONTROL_INFO& control) {
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    const VARIABLE_INFO& variable = gVariableList[index];
    if (variable.hiiHandle == control.hiiHandle && variable.varStoreId == varStoreId) return index;
  }
  return std::nullopt;
}

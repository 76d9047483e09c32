#include "engine/forms/cross_references.h"

#include "engine/base/hii_strings.h"
#include "engine/forms/form_packages.h"
#include "engine/model/setup_data.h"
#include "platform/runtime/byte_reader.h"

namespace {

std::u16string GetPathText(const CONTROL_INFO& control, EFI_STRING_ID pathId) {
  return pathId != 0 ? GetHiiStringById(control.hiiHandle, pathId) : std::u16string();
}

PAGE_INFO* FindPageByDevicePath(std::u16string_view pathText) {
  PAGE_INFO* first = nullptr;
  for (EFI_HII_HANDLE handle : FindFormSetsByDevicePath(pathText)) {
    PAGE_INFO* page = FindPageByHandle(handle);
    if (!first || page->pageId < first->pageId) first = page;
  }
  return first;
}

void ResolveByValue(CONTROL_INFO& control) {
  const auto target = ReadAt<EFI_HII_REF>(control.standardDefault, 0);
  const EFI_GUID formSet = target.FormSetGuid;
  const PAGE_INFO* page = nullptr;
  if (target.DevicePath != 0) {
    page = FindPageByDevicePath(GetPathText(control, target.DevicePath));
  } else if (formSet != EFI_GUID{}) {
    page = FindPageByFormSetAndForm(formSet, target.FormId);
  }
  const bool found = page && FindControlByQuestionId(page->pageId, target.QuestionId);
  control.destinationPageId = found ? page->pageId : control.pageId;
  control.targetQuestionId = found ? target.QuestionId : 0;
}

// A link back to a page further up must not make that page its own ancestor.
void Adopt(PAGE_INFO& child, uint16_t parentPageId) {
  const PAGE_INFO* above = GetPageRecord(parentPageId);
  for (size_t steps = 0; above && above->pageId != kRootPageId && steps < gPageList.size();
       ++steps) {
    if (above == &child) return;
    above = GetPageRecord(above->parentPageId);
  }
  child.parentPageId = parentPageId;
}

void ResolveByOpcode(CONTROL_INFO& control) {
  const auto ref = control.question.As<EFI_IFR_REF>();
  const EFI_GUID formSet = ref.FormSetId;
  control.targetQuestionId = ref.QuestionId;
  if (formSet == EFI_GUID{}) return;

  PAGE_INFO* page = FindPageByFormSetAndForm(formSet, ref.FormId);
  if (page) Adopt(*page, control.pageId);
  if (control.question.Length() < sizeof(EFI_IFR_REF)) {
    const EFI_GUID ownFormSet = GetPageFormSetId(*gPageList[control.pageId]).guid;
    if (!page) page = FindPageByFormSetAndForm(ownFormSet, ref.FormId);
    if (page) control.destinationPageId = page->pageId;
    return;
  }
  const std::u16string pathText = GetPathText(control, ref.DevicePath);
  if (!pathText.empty()) page = FindPageByDevicePath(pathText);
  control.destinationPageId = page ? page->pageId : control.pageId;
}

}  // namespace

void ResolveCrossFormSetRef(CONTROL_INFO& control) {
  if (!control.question.Is(IfrOp::Ref)) return;
  const size_t length = control.question.Length();
  if (length == sizeof(EFI_IFR_QUESTION) && control.DefaultWidth() == sizeof(EFI_HII_REF)) {
    ResolveByValue(control);
  } else if (length >= offsetof(EFI_IFR_REF, FormSetId)) {
    ResolveByOpcode(control);
  }
}

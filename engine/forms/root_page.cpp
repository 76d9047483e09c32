#include "engine/forms/root_page.h"

#include <algorithm>

#include "engine/forms/builtin_pages.h"
#include "engine/model/setup_data.h"

namespace {

// The built-in root records find their REFs at these offsets, as if in a package of their own.
constexpr size_t kFirstRootRefOffset = 27;
constexpr uint8_t kRootRefLength = offsetof(EFI_IFR_REF, QuestionId);

constexpr size_t kEntriesBeforeGap = 7;

size_t gRootEntryCount = 0;

PAGE_INFO& RootPage() { return *gPageList[kRootPageId]; }

Opcode MakeRootRef(EFI_STRING_ID promptId, EFI_STRING_ID helpId) {
  EFI_IFR_REF ref{};
  ref.Question.Statement = {{IfrOp::Ref, kRootRefLength}, promptId, helpId};
  return Opcode::Parse(BytesOf(ref));
}

void BindRootRecords(const FORMSET_INFO& info, size_t refOffset) {
  const auto formSet = info.formSet.As<EFI_IFR_FORM_SET>();
  for (CONTROL_INFO& control : RootPage().controls) {
    const bool isItsEntry =
        gBuiltinSetupData.pages[kRootPageId].opcodes[control.indexInPage].question == refOffset;
    control.usable = false;
    if (isItsEntry) control.question = MakeRootRef(formSet.FormSetTitle, formSet.Help);
    if (isItsEntry || control.type == ControlType::None) control.hiiHandle = info.hiiHandle;
  }
}

CONTROL_INFO& AppendToRootPage(CONTROL_INFO control) {
  control.indexInPage = static_cast<uint32_t>(RootPage().controls.size());
  return RootPage().controls.emplace_back(std::move(control));
}

CONTROL_INFO& AppendRootEntry(const PAGE_INFO& page) {
  AppendToRootPage({.spacer = true});
  if (gRootEntryCount++ == kEntriesBeforeGap) AppendToRootPage({.spacer = true});
  return AppendToRootPage({.hiiHandle = page.hiiHandle,
                           .type = ControlType::Ref,
                           .destinationPageId = page.pageId,
                           .usable = true});
}

}  // namespace

void StartRootPage() {
  const std::vector<BUILTIN_PAGE>& builtin = gBuiltinSetupData.pages;
  gPageList.clear();
  gPageList.push_back(std::make_unique<PAGE_INFO>(builtin.empty() ? PAGE_INFO{} : builtin[0].page));
  gRootEntryCount = 0;
  size_t refOffset = kFirstRootRefOffset;
  for (size_t pageId = kRootPageId + 1; pageId < builtin.size(); ++pageId) {
    if (builtin[pageId].page.parentPageId != kRootPageId) continue;
    ++gRootEntryCount;
    if (const FORMSET_INFO* info = FindFormSetOfPage(builtin[pageId].page)) {
      BindRootRecords(*info, refOffset);
      refOffset += kRootRefLength;
    }
  }
}

void RenumberRootEntries(std::span<const uint16_t> newIds) {
  if (newIds.empty()) return;
  for (const CONTROL_INFO& builtin : gBuiltinSetupData.pages[kRootPageId].page.controls) {
    if (builtin.destinationPageId >= newIds.size()) continue;
    RootPage().controls[builtin.indexInPage].destinationPageId = newIds[builtin.destinationPageId];
  }
}

void AddMainFormRootEntry(const PAGE_INFO& page) {
  if (IsMainTabPage(page)) AppendRootEntry(page).question = MakeRootRef(page.titleId, 0);
}

void AddFormSetRootEntry(const PAGE_INFO& firstPage) {
  for (CONTROL_INFO& entry : RootPage().controls) {
    if (entry.type == ControlType::Ref && entry.hiiHandle == firstPage.hiiHandle && entry.usable &&
        !entry.question) {
      entry.destinationPageId = firstPage.pageId;
      return;
    }
  }
  AppendRootEntry(firstPage);
}

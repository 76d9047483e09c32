#include "engine/forms/page_builder.h"

#include <algorithm>

#include "engine/base/hii_services.h"
#include "engine/callbacks/refresh_events.h"
#include "engine/forms/builtin_pages.h"
#include "engine/forms/cross_references.h"
#include "engine/forms/form_packages.h"
#include "engine/forms/form_parser.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/root_page.h"
#include "engine/forms/varstores.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/defaults.h"
#include "platform/uefi/variables.h"

uint64_t gDynamicPageCount = 0;

namespace {

constexpr EFI_GUID UVO_DYNAMIC_PAGE_COUNT_VARIABLE_GUID =
    "B63BF800-F267-4F55-9217-E97FB3B69846"_guid;

bool gModelBuilt = false;

// Page `firstOldId + i` becomes page `newIds[i]`, wherever this page names it.
void RenumberPage(PAGE_INFO& page, size_t firstOldId, std::span<const uint16_t> newIds) {
  const auto renumber = [&](uint16_t& id) {
    if (id >= firstOldId && id - firstOldId < newIds.size()) id = newIds[id - firstOldId];
  };
  renumber(page.pageId);
  renumber(page.parentPageId);
  for (CONTROL_INFO& control : page.controls) {
    control.pageId = page.pageId;
    renumber(control.destinationPageId);
  }
}

void RegisterRefreshIdEvents(const PAGE_INFO& page) {
  for (const CONTROL_INFO& control : page.controls) {
    if (control.hasRefreshId) RegisterRefreshIdEvent(control);
  }
}

std::vector<uint16_t> ChoosePageIds(const std::vector<PAGE_INFO>& pages) {
  KeyIndex<PAGE_INFO*> withdrawn;
  for (const auto& page : gPageList) {
    if (page->removed) withdrawn.Add({page->controls.size(), page->formId}, page.get());
  }
  std::vector<uint16_t> ids;
  auto nextId = static_cast<uint16_t>(gPageList.size());
  for (const PAGE_INFO& page : pages) {
    PAGE_INFO** old = withdrawn.Find({page.controls.size(), page.formId});
    ids.push_back(old && *old ? std::exchange(*old, nullptr)->pageId : nextId++);
  }
  return ids;
}

// The front ends may still point at the old page and its controls, so these stay where they are.
void ReplaceRemovedPage(PAGE_INFO& old, PAGE_INFO page) {
  std::ranges::move(page.controls, old.controls.begin());
  page.controls = std::move(old.controls);
  old = std::move(page);
}

// Appends the built-in pages, but parses a changed form set in place of its own.
void AddBuiltinPages() {
  const std::vector<BUILTIN_PAGE>& builtin = gBuiltinSetupData.pages;
  std::vector<uint16_t> newIds(builtin.size(), kRootPageId);
  std::vector<size_t> kept;
  std::vector<size_t> dropped;
  for (size_t oldId = kRootPageId + 1; oldId < builtin.size(); ++oldId) {
    FORMSET_INFO* info = FindFormSetOfPage(builtin[oldId].page);
    if (info && HasFormSetChanged(*info)) {
      if (!info->parsed) AddFormSetPages(*info);
      dropped.push_back(oldId);
      continue;
    }
    if (info) info->parsed = true;
    newIds[oldId] = static_cast<uint16_t>(gPageList.size());
    kept.push_back(gPageList.size());
    gPageList.push_back(std::make_unique<PAGE_INFO>(info ? BindBuiltinPage(builtin[oldId], *info)
                                                         : builtin[oldId].page));
  }

  // Links to a dropped page follow its form to the parsed one.
  if (!dropped.empty()) IndexSetupPages();
  for (const size_t oldId : dropped) {
    const PAGE_INFO& old = builtin[oldId].page;
    const PAGE_INFO* parsed = FindPageByFormSetAndForm(GetPageFormSetId(old).guid, old.formId);
    if (parsed) newIds[oldId] = parsed->pageId;
  }
  RenumberRootEntries(newIds);
  for (const size_t pageId : kept) {
    PAGE_INFO& page = *gPageList[pageId];
    RenumberPage(page, 0, newIds);
    RegisterRefreshIdEvents(page);
    AddMainFormRootEntry(page);
  }
}

}  // namespace

EFI_STATUS AddFormSetPages(FORMSET_INFO& formSet) {
  formSet.parsed = true;
  const size_t firstId = gPageList.size();
  PARSED_FORM_SET parsed = ParseFormSet(formSet);
  const std::vector<uint16_t> ids = ChoosePageIds(parsed.pages);
  for (PAGE_INFO& page : parsed.pages) {
    RenumberPage(page, firstId, ids);
    RegisterRefreshIdEvents(page);
    if (PAGE_INFO* old = GetPageRecord(page.pageId)) {
      ReplaceRemovedPage(*old, std::move(page));
    } else {
      gPageList.push_back(std::make_unique<PAGE_INFO>(std::move(page)));
    }
  }
  if (!ids.empty()) AddFormSetRootEntry(*gPageList[ids.front()]);
  return parsed.status;
}

void MergeSetupLists() {
  ResizeValueCaches();
  IndexSetupPages();
  ForEachLiveControl(ResolveCrossFormSetRef);
}

EFI_STATUS BuildSetupPages() {
  FreeParsedSetupData();
  EFI_STATUS status = LocateHiiProtocols();
  if (!IsError(status)) status = RegisterPackageNotifications();
  if (IsError(status)) return status;

  gFormSetInfo = EnumerateFormSetHandles();
  StartRootPage();
  AddBuiltinPages();
  gDynamicPageCount = 0;
  for (FORMSET_INFO& info : gFormSetInfo) {
    if (info.parsed) continue;
    info.counted = AddFormSetPages(info) == EFI_SUCCESS;
    gDynamicPageCount += info.counted ? 1 : 0;
  }
  MergeSetupLists();
  gModelBuilt = true;
  PublishDynamicPageCount();
  return EFI_SUCCESS;
}

void FreeParsedSetupData() {
  gModelBuilt = false;
  gDynamicPageParentId = kRootPageId;
  UnregisterPackageNotifications();
  CloseRefreshEvents();
  ForgetPrivateValues();
  InitSetupDataPointers();
  ResizeValueCaches();
}

bool IsSetupModelBuilt() { return gModelBuilt; }

void PublishDynamicPageCount() {
  WriteVariable(u"DynamicPageCount", UVO_DYNAMIC_PAGE_COUNT_VARIABLE_GUID, kVolatileVariable,
                BytesOf(gDynamicPageCount));
  RefreshVariableCacheEntry(kDynamicPageCountVariable);
  // A reload of the edit cache takes the count from here.
  ReloadCacheEntry(gStdDefaultsCache, kDynamicPageCountVariable);
}

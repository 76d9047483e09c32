#include "engine/forms/package_changes.h"

#include <algorithm>

#include "engine/base/hii_services.h"
#include "engine/callbacks/callback_context.h"
#include "engine/callbacks/refresh_events.h"
#include "engine/forms/form_packages.h"
#include "engine/forms/page_builder.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "engine/values/defaults.h"
#include "platform/uefi/services.h"

bool gPackageChangeQueued = false;
bool gTextPageDraining = false;

namespace {

// An update of a package list arrives as Remove followed by Add.
enum class Change : EFI_HII_DATABASE_NOTIFY_TYPE {
  New = EFI_HII_DATABASE_NOTIFY_NEW_PACK,
  Remove = EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
  Add = EFI_HII_DATABASE_NOTIFY_ADD_PACK,
};

struct PACKAGE_NOTIFY_ENTRY {
  EFI_HII_HANDLE hiiHandle;
  Change change;
  std::optional<FORMSET_INFO> package;  // as it was when the notification came
};

using PackageQueue = std::vector<PACKAGE_NOTIFY_ENTRY>;

struct SHOWN_FORM {
  EFI_HII_HANDLE hiiHandle;
  EFI_FORM_ID formId;
};

std::vector<EFI_HANDLE> gNotifyHandles;
PackageQueue gPackageNotifyQueue;
bool gDraining = false;

// The form set whose withdrawn pages may still come back in place.
EFI_HII_HANDLE gPendingFormSetHandle = nullptr;
std::optional<SHOWN_FORM> gFormToReopen;

EFI_STATUS HiiFormPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                                EFI_HII_HANDLE hiiHandle, EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const auto change = static_cast<Change>(type);
  gPackageNotifyQueue.push_back(
      {hiiHandle, change, change == Change::Remove ? std::nullopt : ExportFormPackage(hiiHandle)});
  gPackageChangeQueued = true;
  return EFI_SUCCESS;
}

// A timer may make a driver change its forms, so the queue changes hands with timers held off.
PackageQueue TakeQueue() {
  PackageQueue queue;
  const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  queue.swap(gPackageNotifyQueue);
  gPackageChangeQueued = false;
  gBS->RestoreTPL(tpl);
  return queue;
}

// Leaves the newest entry of each handle, which says what the database holds now, unless all that
// was queued for the handle comes to nothing.
PackageQueue CompactPackageNotifyQueue(const PackageQueue& queue) {
  PackageQueue folded;
  for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
    const auto ofHandle = [&](const PACKAGE_NOTIFY_ENTRY& other) {
      return other.hiiHandle == entry->hiiHandle;
    };
    if (std::any_of(entry + 1, queue.end(), ofHandle)) continue;
    const bool inModel = FindFormSetInfo(entry->hiiHandle) != nullptr;
    const bool beganAsNew = std::ranges::find_if(queue, ofHandle)->change == Change::New;
    const bool wasNew = std::ranges::any_of(queue, [&](const PACKAGE_NOTIFY_ENTRY& other) {
      return ofHandle(other) && other.change == Change::New;
    });
    if (entry->change == Change::Remove ? inModel && !beganAsNew : inModel || wasNew) {
      folded.push_back(*entry);
    }
  }
  return folded;
}

void WithdrawPage(PAGE_INFO& page) {
  if (page.pageId == gCurrentPageId) gFormToReopen = {page.hiiHandle, page.formId};
  DropFormPage(page);
  page.hiiHandle = nullptr;
  page.removed = true;
  // The records stay for those who point at them, but must not keep the package alive.
  for (CONTROL_INFO& control : page.controls) {
    control = {.pageId = control.pageId, .indexInPage = control.indexInPage};
  }
}

void RemoveDynamicFormSet(FORMSET_INFO& info) {
  EFI_HII_HANDLE hiiHandle = info.hiiHandle;
  // A form set that was never counted, such as one of a class that has no pages here, must not
  // take another's place in the count.
  const bool counted = info.counted;
  info = {.hiiHandle = hiiHandle};
  CloseRefreshEvents(hiiHandle);
  for (const auto& page : gPageList) {
    if (page->hiiHandle == hiiHandle) WithdrawPage(*page);
  }
  IndexSetupPages();
  gPendingFormSetHandle = hiiHandle;
  if (counted && gDynamicPageCount > 0) --gDynamicPageCount;
  PublishDynamicPageCount();
}

void EndPendingChange() {
  gPendingFormSetHandle = nullptr;
  for (const auto& page : gPageList) page->removed = false;
}

void ReopenShownPage() {
  const std::optional<SHOWN_FORM> shown = std::exchange(gFormToReopen, std::nullopt);
  if (!shown) return;
  const auto found = std::ranges::find_if(gPageList, [&](const auto& page) {
    return page->hiiHandle == shown->hiiHandle && page->formId == shown->formId;
  });
  GoToFormPage(found != gPageList.end() ? (*found)->pageId : gDynamicPageParentId);
}

void AddDynamicFormSet(const FORMSET_INFO& package) {
  FORMSET_INFO* known = FindFormSetInfo(package.hiiHandle);
  FORMSET_INFO& info = known ? *known : gFormSetInfo.emplace_back();
  info = package;
  const size_t firstNewVariable = gVariableList.size();
  info.counted = AddFormSetPages(info) == EFI_SUCCESS;
  gDynamicPageCount += info.counted ? 1 : 0;
  EndPendingChange();
  MergeSetupLists();
  GrowValueCaches(package.hiiHandle, firstNewVariable);
  PublishDynamicPageCount();

  RebindFormPages();
  for (size_t pageId = 0; pageId < gPageList.size(); ++pageId) {
    if (gPageList[pageId]->hiiHandle == package.hiiHandle) BuildFormPages(pageId, pageId + 1);
  }
  ReopenShownPage();
}

void ApplyChange(const PACKAGE_NOTIFY_ENTRY& entry) {
  if (gPendingFormSetHandle != entry.hiiHandle) PurgeRemovedPages();
  FORMSET_INFO* present = FindFormSetInfo(entry.hiiHandle);
  if (present && present->formSet) RemoveDynamicFormSet(*present);
  if (entry.change == Change::Remove) {
    // The entries that led to the withdrawn pages go from the page being shown.
    RebindFormPages();
    return;
  }
  if (const auto package = entry.package ? entry.package : ExportFormPackage(entry.hiiHandle)) {
    AddDynamicFormSet(*package);
  } else {
    PurgeRemovedPages();
  }
}

}  // namespace

EFI_STATUS RegisterPackageNotifications() {
  for (const Change change : {Change::New, Change::Remove, Change::Add}) {
    EFI_HANDLE handle = nullptr;
    const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(
        gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, HiiFormPackageNotify,
        static_cast<EFI_HII_DATABASE_NOTIFY_TYPE>(change), &handle);
    if (IsError(status)) return status;
    gNotifyHandles.push_back(handle);
  }
  return EFI_SUCCESS;
}

void UnregisterPackageNotifications() {
  for (EFI_HANDLE handle : std::exchange(gNotifyHandles, {})) {
    gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, handle);
  }
  ClearPackageNotifyQueue();
  gPendingFormSetHandle = nullptr;
  gFormToReopen.reset();
}

void DrainPackageNotifyQueue() {
  if (!gPackageChangeQueued || gDraining || !IsSetupModelBuilt()) return;
  const ScopedValue draining(gDraining, true);
  for (const PACKAGE_NOTIFY_ENTRY& entry : CompactPackageNotifyQueue(TakeQueue())) {
    ApplyChange(entry);
  }
}

void ClearPackageNotifyQueue() { TakeQueue(); }

void ForgetWithdrawnShownForm() { gFormToReopen.reset(); }

void PurgeRemovedPages() {
  if (!gPendingFormSetHandle) return;
  EndPendingChange();
  ReopenShownPage();
}

// Another driver's use of the forms browser: has it show the lighting controller's forms again and
// again, and reports how much memory is in use after each time.
#include "board/pool_meter.h"
#include "engine/base/hii_services.h"
#include "engine/forms/form_packages.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/services.h"
#include "tests/system/probes/probe.h"

namespace {

constexpr EFI_GUID kLightingGuid = "8F27D4A1-63BE-4C09-B7E5-1A94C60D38F7"_guid;

EFI_HII_HANDLE FindLightingForms() {
  for (const FORMSET_INFO& info : EnumerateFormSetHandles()) {
    if (info.id.guid == kLightingGuid) return info.hiiHandle;
  }
  return nullptr;
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  LocateHiiProtocols();
  EFI_HII_HANDLE forms = FindLightingForms();
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  Buffer map = Buffer::Allocate(board::kMemoryMapRoom);
  for (;;) {
    DebugPrint("send form: calling\n");
    const EFI_STATUS status =
        browser->SendForm(browser, &forms, 1, &kLightingGuid, 0, nullptr, nullptr);
    DebugPrint("send form: %r, %lu pages\n", status, board::CountDataPages(map));
  }
}

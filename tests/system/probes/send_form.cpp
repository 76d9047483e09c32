// Another driver's use of the forms browser: has it show the lighting controller's forms again and
// again, and reports how much memory is in use after each time.
#include "engine/base/hii_services.h"
#include "engine/forms/form_packages.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/services.h"
#include "tests/system/probes/probe.h"

namespace {

constexpr EFI_GUID kLightingGuid = "8F27D4A1-63BE-4C09-B7E5-1A94C60D38F7"_guid;
constexpr size_t kMemoryMapRoom = 64 << 10;

EFI_HII_HANDLE FindLightingForms() {
  for (const FORMSET_INFO& info : EnumerateFormSetHandles()) {
    if (info.id.guid == kLightingGuid) return info.hiiHandle;
  }
  return nullptr;
}

uint64_t CountDataPages(Buffer& map) {
  size_t size = map.size();
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, map.As<EFI_MEMORY_DESCRIPTOR>().data(), &key, &stride, &version);
  uint64_t pages = 0;
  for (size_t at = 0; at < size; at += stride) {
    const auto* range = reinterpret_cast<const EFI_MEMORY_DESCRIPTOR*>(map.data() + at);
    if (range->Type == EfiBootServicesData) pages += range->NumberOfPages;
  }
  return pages;
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  LocateHiiProtocols();
  EFI_HII_HANDLE forms = FindLightingForms();
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  Buffer map = Buffer::Allocate(kMemoryMapRoom);
  for (;;) {
    DebugPrint("send form: calling\n");
    const EFI_STATUS status =
        browser->SendForm(browser, &forms, 1, &kLightingGuid, 0, nullptr, nullptr);
    DebugPrint("send form: %r, %lu pages\n", status, CountDataPages(map));
  }
}

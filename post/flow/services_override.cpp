#include "post/flow/services_override.h"

#include <vector>

#include "engine/base/hii_services.h"
#include "engine/base/language_table.h"
#include "engine/boot_options/boot_options.h"
#include "engine/model/post_status.h"
#include "platform/uefi/services.h"
#include "post/console/console.h"
#include "post/flow/post_flow.h"
#include "post/logo/bgrt.h"

namespace {

enum class StateItem : uint32_t {
  HiiHandle = 0,
  Languages = 3,
  GraphicsOutput = 4,
  Status = 5,
  LogoShown = 6,
  EntryCount = 7,
  BootDisabledMarker = 8,
  DriverDisabledMarker = 9,
  BgrtTable = 12,
  BgrtTableKey = 13,
};

// An entry of the language table, as the override sees it.
struct SHARED_LANGUAGE {
  const char* code;
  const char16_t* wideCode;
  const char16_t* name;
  uint16_t nameId;
};
static_assert(sizeof(SHARED_LANGUAGE) == 32);

PostServicesOverrideProtocol* gOverride = nullptr;
std::vector<SHARED_LANGUAGE> gSharedLanguages;
size_t gSharedLanguageCount = 0;

EFI_STATUS Share(StateItem item, void* value, void* count = nullptr) {
  return gOverride->SetStateItem(static_cast<uint32_t>(item), 1, value, count);
}

void ShareLanguages() {
  gSharedLanguages.clear();
  for (const LANGUAGE_ENTRY& entry : gLanguageTable) {
    gSharedLanguages.push_back(
        {entry.code.c_str(), entry.wideCode.c_str(), entry.name.c_str(), entry.nameId});
  }
  gSharedLanguageCount = gSharedLanguages.size();
  Share(StateItem::Languages, gSharedLanguages.data(), &gSharedLanguageCount);
}

}  // namespace

EFI_STATUS SyncPostServicesOverride() {
  if (!gOverride) gOverride = LocateProtocol<PostServicesOverrideProtocol>();
  if (!gOverride) return EFI_NOT_FOUND;

  Share(StateItem::HiiHandle, &gHiiHandle);
  ShareLanguages();
  Share(StateItem::GraphicsOutput, &gGraphicsOutput);
  Share(StateItem::Status, &gPostStatus);
  Share(StateItem::LogoShown, &gLogoShown);
  Share(StateItem::EntryCount, &gPostEntryCount);
  Share(StateItem::BootDisabledMarker, &gBootDisabledMarker);
  Share(StateItem::DriverDisabledMarker, &gDriverDisabledMarker);
  Share(StateItem::BgrtTable, &gBgrtTable);
  const EFI_STATUS status = Share(StateItem::BgrtTableKey, &gBgrtTableKey);
  gOverride->Initialize(gImageHandle, gST);
  return status;
}

PostServicesOverrideProtocol* GetPostServicesOverride() {
  SyncPostServicesOverride();
  return gOverride;
}

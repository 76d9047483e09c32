#include "post/boot/boot_menu.h"

#include "engine/base/hii_services.h"
#include "engine/base/hii_strings.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/hooks/hooks.h"
#include "engine/values/defaults.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/boot_variables.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variables.h"
#include "post/boot/boot_launch.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_flow.h"
#include "post/ports.h"
#include "post/text/objects/screen_layout.h"
#include "post/text/screen/screen_buffer.h"

std::vector<BOOT_MENU_ENTRY> gBootMenuList;
uint16_t gBootMenuCount = 0;
uint16_t gBootMenuSelection = 0;

namespace {

constexpr uint16_t kCountWhenUnknown = 2;

bool IsEnabled(size_t entry) { return !IsBootEntryDisabled(entry, false, false); }

void BootInBootOrder() {
  for (const uint16_t number : ReadStoredBootOrder()) {
    for (size_t index = 0; const auto entry = FindBootEntry(index, false); ++index) {
      if (entry->option->number == number && IsEnabled(index)) BootFromMenuIndex(index);
    }
  }
}

// One item per entry, so that the indices agree, and then "Enter Setup".
std::vector<POST_MENU_ITEM> ListMenuItems() {
  std::vector<POST_MENU_ITEM> items;
  for (const BOOT_MENU_ENTRY& entry : gBootMenuList) {
    items.push_back({.stringId = IsEnabled(entry.index)
                                     ? NewHiiStringAllLanguages(gHiiHandle, entry.name)
                                     : kHiddenMenuItemId});
  }
  items.push_back({.stringId = static_cast<uint16_t>(StringId::EnterSetup)});
  return items;
}

}  // namespace

EFI_STATUS PrepareBootMenuList() {
  SignalSetupEnter();
  PublishBootEntryCount();
  if (const EFI_STATUS status = LoadVariableCache(&gStdDefaultsCache); IsError(status))
    return status;
  gScreenColumns = kMaxScreenColumns;
  gScreenRows = kMaxScreenRows;

  gBootMenuCount = ReadVariableAs<uint16_t>(u"BootNowCount", kBootNowCountVariableGuid)
                       .value_or(kCountWhenUnknown);
  gBootMenuList.clear();
  for (uint32_t i = 0; i < gBootMenuCount; ++i) {
    gBootMenuList.push_back({GetBootEntryName(i, false), i});
  }
  return EFI_SUCCESS;
}

void BootBbsPopupSelection() {
  if (gSetupRequested) return;
  const uint16_t selection = gBootMenuSelection;
  if (selection == kNoBootMenuSelection) {
    BootInBootOrder();
    return;
  }
  BootFromMenuIndex(selection);
  for (size_t index = 0; index < gBootMenuCount; ++index) {
    if (index != selection && IsEnabled(index)) BootFromMenuIndex(index);
  }
}

void RunBootMenu(PostService::ShowPostMenu showMenu) {
  auto items = ListMenuItems();
  uint16_t selection = 0;
  const EFI_STATUS status = showMenu(gHiiHandle, static_cast<uint16_t>(StringId::SelectBootDevice),
                                     static_cast<uint16_t>(StringId::BootMenuHelp), items.data(),
                                     items.size(), &selection);
  gBootMenuSelection = kNoBootMenuSelection;
  if (status == EFI_ABORTED) {
    RunHook(HookBeforeBoot);
  } else if (!IsError(status) && selection == gBootMenuList.size()) {
    gSetupRequested = true;
  } else if (!IsError(status)) {
    gBootMenuSelection = selection;
  }
}

void ShowGraphicalBbsPopup() {
  const auto* services = LocateProtocol<PostServicesProtocol>();
  if (services == nullptr) return;
  InitScreenLayout();
  ClearScreen();

  RunBootMenu(services->ShowPostMenu);
  StoreBootFlow(BootFlow::Normal);
}

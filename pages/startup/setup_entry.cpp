#include "pages/startup/setup_entry.h"

#include <algorithm>

#include "engine/base/languages.h"
#include "engine/browser/form_browser.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/page_builder.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_data.h"
#include "engine/values/defaults.h"
#include "gui/ports.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/extension/edited_variables.h"
#include "pages/hardware/board_info.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/questions/form_navigation.h"
#include "pages/questions/ports.h"
#include "pages/starlist/starlist.h"
#include "platform/protocols/board_item_control.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/debug.h"
#include "post/flow/post_flow.h"
#include "post/ports.h"

uint8_t gBoardItemControl1 = 0;
VARIABLE_CACHE gSetupEntryValues;
std::string gSavedPlatformLang;

namespace {

bool gSetupModelBuilt = false;

void ClearResetRequestVariable() {
  constexpr uint16_t kNoReset = 0;
  if (const auto index = FindVariableByStoreId()) {
    SetVariableValue(*index, 0, sizeof(kNoReset), &kNoReset);
  }
}

void KeepEntryValues() {
  for (const VARIABLE_CACHE_ENTRY& entry : gVariableCache.entries) {
    gSetupEntryValues.entries.push_back(Buffer::Copy(entry.View()));
  }
  gSetupEntryValues.privateValues = Buffer::Copy(gVariableCache.privateValues.View());
}

void ForgetEntry() {
  for (VARIABLE_CACHE_ENTRY& entry : gSetupEntryValues.entries) entry.Wipe();
  gSetupEntryValues = {};
  gSetupModelBuilt = false;
  gCurrentFormId = 0;
}

void BuildModePages() {
  InitPlatformInfo();
  LoadStarlist();
  BuildBriskModePage();
  BuildAdvancedModePage();
}

EFI_STATUS PrepareSetup() {
  gSetupRequested = false;
  SignalSetupEnter();
  if (const EFI_STATUS status = BuildModelAndCaches(); IsError(status)) return status;
  gSavedPlatformLang = GetDisplayLanguage();
  RunHook(HookSetupEnter);
  RunHook(HookAfterSetupEnter);
  ClearResetRequestVariable();
  AtSetupEnd(ForgetEntry);
  KeepEntryValues();
  BuildModePages();
  gSetupModelBuilt = true;
  return EFI_SUCCESS;
}

// Under SendForm only the caller's form sets are live.
const PAGE_INFO* FindStartPage() {
  if (const PAGE_INFO* main = FindPageByForm(kMainFormId)) return main;
  const PAGE_INFO* asked =
      gSendFormFormSetGuid ? FindPageByFormSetGuid(*gSendFormFormSetGuid) : nullptr;
  if (asked) return asked;
  const auto first = std::ranges::find_if(gPageList, &PAGE_INFO::IsLive);
  return first != gPageList.end() ? first->get() : nullptr;
}

}  // namespace

void EnterSetup() {
  if (const auto items = ReadBoardItemControl()) gBoardItemControl1 = items->unbrandedSetup;
  ShowLoadingPage();
  const EFI_STATUS status = gSetupModelBuilt ? EFI_SUCCESS : PrepareSetup();
  const PAGE_INFO* page = IsError(status) ? nullptr : FindStartPage();
  if (!page) {
    DebugPrint("Setup has no forms to show: %r\n", status);
    GetUiSystem().SetMainExit();
    return;
  }
  OpenAdvancedMode(*page);
  // A driver that sends its own form wants that to be seen.
  if (FindPageByForm(kMainFormId) && GetSetupByte(SetupByte::kOpenBriskMode) != 0)
    ShowBriskModePage();
}

void AfterValuesReloaded() {
  HideBltWindow();
  if (GetDisplayLanguage() == gSavedPlatformLang) return;
  SetDisplayLanguage(gSavedPlatformLang);
  MarkAllPagesRefresh();
}

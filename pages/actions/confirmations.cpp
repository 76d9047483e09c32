#include "pages/actions/confirmations.h"

#include "engine/base/languages.h"
#include "engine/commit/commit_actions.h"
#include "engine/commit/user_defaults.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_run.h"
#include "engine/values/defaults.h"
#include "pages/actions/saving.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/front/front_page.h"
#include "pages/model/node_widgets.h"
#include "pages/popups/message_box_page.h"
#include "pages/questions/form_navigation.h"
#include "pages/startup/setup_entry.h"
#include "platform/protocols/post_services.h"

namespace {

// The language shown now is the one that a later discard keeps, on the screen and in the store.
void KeepShownLanguage() {
  gSavedPlatformLang = GetDisplayLanguage();
  KeepStoredLanguage();
}

void OnSaveAndExit() { SaveAndLeaveSetup(); }

void OnSaveAndReset() {
  if (SaveAndLeaveSetup()) gResetRequired = true;
}

void OnSaveValues() {
  if (!SaveSetupValues()) return;
  KeepShownLanguage();
  gChangesSaved = true;
  ReturnToFormPage();
}

// A reset that an earlier save made necessary stays requested.
void DiscardChanges() {
  LoadPreviousValues(false);
  MarkAllPagesRefresh();
  gChangesSaved = false;
}

// What POST shows next, and setup when it opens again before a reset, is in the language kept.
void OnExitWithoutSaving() {
  DiscardChanges();
  AfterValuesReloaded();
  GetUiSystem().SetMainExit();
}

// Nothing else of this visit was stored.
void OnResetWithoutSaving() {
  RestoreStartupLanguage();
  gResetRequired = true;
  gChangesSaved = false;
  GetUiSystem().SetMainExit();
}

void OnReturnToFrontPage() {
  DiscardChanges();
  AfterValuesReloaded();
  ReturnToFrontPage();
}

void OnLoadPreviousValues() {
  LoadPreviousValues(false);
  SetDisplayLanguage(ReadPlatformLanguage());
  ShowReloadedFormPage();
}

void OnLoadOptimizedDefaults() {
  RunHookWithArgs(HookLoadDefaults, RunLoadDefaults, gStdDefaultsCache, nullptr);
  ReloadBriskSettings();
  ShowReloadedFormPage();
}

void OnSaveUserDefaults() {
  if (IsError(SaveUserDefaults())) {
    ShowMessageBox(kSaveFailedBox, MessageBoxType::kOk);
    return;
  }
  KeepShownLanguage();
  ReturnToFormPage();
}

// A restore that could not run has changed nothing, and says so as a failed save does.
void OnRestoreUserDefaults() {
  const EFI_STATUS status = RestoreUserDefaults();
  if (status == EFI_NOT_FOUND) return ReturnToFormPage();
  if (IsError(status)) {
    ShowMessageBox(kRestoreFailedBox, MessageBoxType::kOk);
    return;
  }
  ShowReloadedFormPage();
}

}  // namespace

void ConfirmSaveAndExit() { OpenMessageBox(kSaveAndExitBox, {OnSaveAndExit}); }
void ConfirmSaveAndReset() { OpenMessageBox(kSaveAndResetBox, {OnSaveAndReset}); }
void ConfirmSaveValues() { OpenMessageBox(kSaveValuesBox, {OnSaveValues}); }
void ConfirmExitWithoutSaving() { OpenMessageBox(kExitWithoutSavingBox, {OnExitWithoutSaving}); }
void ConfirmResetWithoutSaving() { OpenMessageBox(kResetWithoutSavingBox, {OnResetWithoutSaving}); }
void ConfirmReturnToFrontPage() { OpenMessageBox(kExitWithoutSavingBox, {OnReturnToFrontPage}); }
void ConfirmLoadPreviousValues() { OpenMessageBox(kLoadPreviousValuesBox, {OnLoadPreviousValues}); }
void ConfirmSaveUserDefaults() { OpenMessageBox(kSaveUserDefaultsBox, {OnSaveUserDefaults}); }

void ConfirmLoadOptimizedDefaults() {
  OpenMessageBox(kLoadOptimizedDefaultsBox, {OnLoadOptimizedDefaults});
}

void ConfirmRestoreUserDefaults() {
  OpenMessageBox(kRestoreUserDefaultsBox, {OnRestoreUserDefaults});
}

// The tab opens its page afresh when it gets the focus.
void ShowReloadedFormPage() {
  MarkAllPagesRefresh();
  const bool hasTab = gFormPageNode == gAdvancedModeRoot && gAdvancedModeFocus;
  ShowPage(gFormPageNode, hasTab ? gAdvancedModeFocus : gFormFocusControl);
}

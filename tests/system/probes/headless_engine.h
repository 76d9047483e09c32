// For probes that run the setup engine over the host firmware's own forms, with no front end.
#pragma once

#include "engine/base/language_table.h"
#include "engine/browser/form_browser.h"
#include "engine/model/setup_data.h"
#include "engine/values/defaults.h"
#include "platform/uefi/services.h"

// The engine's fixed variables, none of which exists here.
inline constexpr size_t kFrameworkVariableCount = 55;

// Takes the host's forms and every value they show. The drivers must find the values that this
// copy of the engine is editing, so it is the only form browser.
inline EFI_STATUS StartHeadlessEngine() {
  gBuiltinSetupData.variables.assign(kFrameworkVariableCount, {.name = u"Unused"});
  gLanguageTable = {{"en-US", u"en-US"}};
  RemoveOtherFormBrowsers();
  InstallProtocol(&gFormBrowser);
  return ReloadSetupVariables();
}

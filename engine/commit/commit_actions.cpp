#include "engine/commit/commit_actions.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/callbacks/callback_context.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/first_error.h"
#include "engine/commit/legacy_order.h"
#include "engine/commit/option_orders.h"
#include "engine/commit/page_values.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/question_fields.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "engine/values/defaults.h"
#include "engine/values/variable_store.h"
#include "platform/protocols/commit_events.h"
#include "platform/uefi/events.h"

namespace {

constexpr uint32_t kVariablesWithoutDefaults[] = {
    kLanguageVariable,         kUserDefaultsVariable,    kDriveSecurityStatusVariable,
    kDeleteBootOptionVariable, kAddBootOptionVariable,   kLegacyGroupCountVariable,
    kBbsDeviceCountVariable,   kAddDriverOptionVariable, kDeleteDriverOptionVariable};

bool IsDeclined(const MESSAGE_BOX_RECORD* record) { return record && !ConfirmMessageBox(*record); }

uint16_t RememberBbsGroup() { return gCurrentBbsGroup ? gCurrentBbsGroup->number : 0; }

void RestoreBbsGroup(uint16_t number) {
  gCurrentBbsGroup = BootOptionByNumber(number);
  PublishBbsDeviceCount();
}

// Loading defaults never clears the passwords that are set.
void WriteDefaultSparingPasswords(const CONTROL_INFO& control, ByteView value) {
  const uint32_t index = control.variableIndex;
  const size_t offset = GetQuestionOffset(control);
  if (index == kPasswordVariable && offset < kPasswordFieldsSize) return;
  WriteCacheValue(gVariableCache, index, offset, value);
}

// An order is replaced as a whole, whichever of its slots the question shows.
void ReplaceOrder(uint32_t index, ByteView defaults) {
  Buffer order = index == kLegacyDevOrderVariable ? ApplyLegacyGroupDefaults(defaults)
                                                  : Buffer::Copy(defaults);
  VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(index);
  if (order && entry) *entry = std::move(order);
}

void CopyDefault(const CONTROL_INFO& control, const VARIABLE_CACHE& defaults) {
  const ByteView entry = defaults.View(control.variableIndex);
  const size_t offset = GetQuestionOffset(control);
  const size_t width = GetStorageWidth(control.question);
  if (width == 0 || offset + width > entry.size()) return;
  if (IsOptionOrderVariable(control.variableIndex)) {
    return ApplyDefaultOrder(control.variableIndex, entry);
  }
  if (IsConvertedVariable(control.variableIndex)) return ReplaceOrder(control.variableIndex, entry);
  WriteDefaultSparingPasswords(control, entry.subspan(offset, width));
}

// A driver that knows its question's default answers the callback with it.
bool LeavesDefaultToSetup(const CONTROL_INFO& control) {
  if (!control.interactive) return true;
  SaveOldQuestionValue(nullptr);
  return CallQuestionCallback(control, CallbackRequest::DefaultStandard) == EFI_UNSUPPORTED;
}

void LoadControlDefaults(const VARIABLE_CACHE& defaults) {
  std::vector<const CONTROL_INFO*> computed;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (!control.question || !LeavesDefaultToSetup(control)) return;
    if (std::ranges::count(kVariablesWithoutDefaults, control.variableIndex) != 0) return;
    // Such as the number of options, which a deletion may have changed since setup began.
    if (DescribesMachineNow(control.variableIndex)) return;
    if (!control.defaultIsExpression) return CopyDefault(control, defaults);
    if (!IsConvertedVariable(control.variableIndex)) computed.push_back(&control);
  });
  // These come last, as they may depend on the defaults of other questions.
  for (const CONTROL_INFO* control : computed) {
    if (GetStorageWidth(control->question) == 0) continue;
    WriteDefaultSparingPasswords(*control, EvaluateDefaultExpression(*control));
  }
}

// Whether the user would lose something if the variable were not written.
bool HasUnsavedValue(uint32_t index) {
  const ByteView edited = gVariableCache.View(index);
  const Buffer stored = GetSetupVariable(index);
  if (stored) return !SameBytes(edited, stored.View());
  // Another driver is only sent a change, which is lost unless the driver went away.
  if (!IsEfiVarStore(index)) return FindPageByHandle(gVariableList[index].hiiHandle) != nullptr;
  // A variable that does not exist was edited from the defaults.
  return !SameBytes(edited, gStdDefaultsCache.View(index));
}

// The board's own UEFI variables are written whole, unless the store holds those bytes already:
// writing them again would only wear the flash. Another driver's store, a varstore or a UEFI
// variable, and a global variable of the firmware get the questions that were changed over what
// they hold now, and every copy of one then shows what it holds. The language, which has no
// places, is written whole once it was changed.
EFI_STATUS StoreVariable(uint32_t index, const ValuePlaces& places) {
  const ByteView edited = gVariableCache.View(index);
  if (IsWrittenWhole(index)) {
    const Buffer stored = GetSetupVariable(index);
    const bool isCopy = gVariableList[index].readFromCache;
    if (!isCopy && stored && SameBytes(stored.View(), edited)) return EFI_SUCCESS;
    return SetSetupVariable(index, edited);
  }
  if (index == kLanguageVariable) return SetSetupVariable(index, edited);
  static const std::vector<VALUE_PLACE> kNone;
  return WriteChangedValues(index, index < places.size() ? places[index] : kNone);
}

EFI_STATUS SaveVariable(uint32_t index, const ValuePlaces& places) {
  if (index == kBootOrderVariable) return SaveBootOptions();
  if (index == kDriverOrderVariable) return SaveDriverOptions();
  if (index == kLegacyDevOrderVariable) return SaveLegacyDevOrder();
  if (IsOptionCountVariable(index)) return EFI_SUCCESS;  // stored with the options
  // A driver may act on every configuration it is sent, such as making a boot option of it.
  if (gVariableCache.View(index).empty() || !DiffersFromBaseline(index)) return EFI_SUCCESS;
  const EFI_STATUS status = StoreVariable(index, places);
  if (IsError(status) && HasUnsavedValue(index)) return status;
  RenewBaseline(index);
  return EFI_SUCCESS;
}

EFI_STATUS SaveAllVariables() {
  SignalProtocolEvent(kBeforeSaveEventGuid);
  if (const std::optional<uint32_t> notice = FindVariableByStoreId(); notice && gResetRequired) {
    const uint16_t resetDue = 1;
    SetVariableValue(*notice, 0, sizeof(resetDue), &resetDue);
  }
  const ValuePlaces places = CollectLiveValues();
  FirstError result;
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    result.Note(SaveVariable(index, places));
  }
  RunHook(HookAfterSaveChanges);
  SignalProtocolEvent(kAfterSaveEventGuid);
  return result.Status();
}

}  // namespace

EFI_STATUS RestoreStartupLanguage() {
  if (gStartupLanguage.empty() ||
      std::ranges::equal(GetSetupVariable(kLanguageVariable).View(), gStartupLanguage.View())) {
    return EFI_SUCCESS;
  }
  return SetSetupVariable(kLanguageVariable, gStartupLanguage.View());
}

void KeepStoredLanguage() { gStartupLanguage = GetSetupVariable(kLanguageVariable); }

EFI_STATUS LoadPreviousValues(bool confirm) {
  if (IsDeclined(confirm ? &kLoadPreviousValuesBox : nullptr)) return EFI_ABORTED;
  const uint16_t bbsGroup = RememberBbsGroup();
  FreeNvramCache();
  // What has no stored value goes back to what it was when setup began: its default.
  LoadVariableCache(&gStdDefaultsCache);
  RestoreStartupLanguage();
  RunHook(HookAfterLoadPreviousValues);
  RestoreBbsGroup(bbsGroup);
  gResetRequired = gResetRequired && gChangesSaved;
  CallAllQuestionCallbacks(CallbackRequest::Retrieve);
  EndTextEditOnReload();
  SignalProtocolEvent(kPreviousValuesLoadedEventGuid);
  return EFI_SUCCESS;
}

void LoadDefaults(const VARIABLE_CACHE& defaults, const MESSAGE_BOX_RECORD* record) {
  if (IsDeclined(record)) return;
  const uint16_t bbsGroup = RememberBbsGroup();
  {
    // Drivers that watch the event may use BrowserCallback, too.
    const ScopedValue inCallback(gInDriverCallback, true);
    LoadControlDefaults(defaults);
    SignalProtocolEvent(kDefaultsLoadedEventGuid);
  }
  RestoreBbsGroup(bbsGroup);
  gResetRequired = true;
  RunHook(HookAfterLoadDefaults);
  EndTextEditOnReload();
}

bool SaveChanges(const MESSAGE_BOX_RECORD* record) {
  if (IsDeclined(record) || CheckNoSubmitIf()) return false;
  if (const auto pageId = GetTextPageId(); pageId && CheckInconsistentIf(*pageId)) return false;
  if (!IsError(SaveAllVariables())) return true;
  ShowNotice(GetString(StringId::Error), GetString(StringId::SaveFailed));
  return false;
}

bool SaveAndReset() {
  if (!SaveChanges(&kSaveAndResetBox)) return false;
  gChangesSaved = true;
  gResetRequired = true;
  return true;
}

bool ExitWithoutSaving() {
  if (IsDeclined(&kExitWithoutSavingBox)) return false;
  LoadPreviousValues(false);
  gChangesSaved = false;
  return true;
}

EFI_STATUS SaveBootOrder() { return CheckNoSubmitIf() ? EFI_ABORTED : SaveAllVariables(); }

#include "engine/values/defaults.h"

#include <algorithm>

#include "engine/callbacks/driver_callbacks.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/page_builder.h"
#include "engine/forms/question_fields.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_data.h"
#include "engine/values/default_orders.h"
#include "engine/values/nvar_store.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_store.h"
#include "platform/protocols/setup_state.h"
#include "platform/uefi/variables.h"

VARIABLE_CACHE gStdDefaultsCache;
VARIABLE_CACHE gMfgDefaultsCache;
Buffer gStartupLanguage;

namespace {

constexpr EFI_GUID kDefaultStoresGuid = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;

// Resetting to this id also makes a computed default the question's standard one.
constexpr uint16_t kAdoptedDefaultId = 1;

bool HasStoredDefault(const CONTROL_INFO& control) {
  return control.question && control.DefaultWidth() != 0 &&
         !IsConvertedVariable(control.variableIndex);
}

// Writes the whole value, the password fields included: these are defaults, or values a new
// variable never had.
void WriteQuestionDefault(VARIABLE_CACHE& cache, const CONTROL_INFO& control, ByteView value) {
  WriteCacheValue(cache, control.variableIndex, GetQuestionOffset(control), value);
}

// From the last question to the first, so that an entry grows once and not for each of them.
template <typename Visit>
void ForEachStoredDefaultBackward(Visit visit) {
  for (auto page = gPageList.rbegin(); page != gPageList.rend(); ++page) {
    const std::vector<CONTROL_INFO>& controls = (*page)->controls;
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
      if ((*page)->IsLive() && HasStoredDefault(*control)) visit(*control);
    }
  }
}

void MakeRoomForDefaults(VARIABLE_CACHE& cache) {
  ForEachStoredDefaultBackward([&](const CONTROL_INFO& control) {
    const size_t end = GetQuestionOffset(control) + control.DefaultWidth();
    if (end > cache.View(control.variableIndex).size()) {
      WriteCacheValue(cache, control.variableIndex, end - 1, BytesOf(uint8_t{0}));
    }
  });
}

void WriteControlDefaults(const CONTROL_INFO& control) {
  if (!HasStoredDefault(control)) return;
  WriteQuestionDefault(gMfgDefaultsCache, control, control.manufacturingDefault);
  WriteQuestionDefault(gStdDefaultsCache, control, control.standardDefault);
}

void ApplyDefaultsStore(const char16_t* storeName, VARIABLE_CACHE& cache) {
  const Buffer store = ReadVariable(storeName, kDefaultStoresGuid);
  for (uint32_t index = 0; store && index < gVariableList.size(); ++index) {
    const VARIABLE_INFO& variable = gVariableList[index];
    const std::optional<ByteView> data =
        GetNvarVariable(store.View(), variable.name, variable.guid);
    const size_t spared = index == kPasswordVariable ? kPasswordFieldsSize : 0;
    if (data && data->size() > spared) WriteCacheValue(cache, index, spared, data->subspan(spared));
  }
}

EFI_STATUS BuildDefaultsCaches() {
  VARIABLE_CACHE standard;
  VARIABLE_CACHE manufacturing;
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    const Buffer& stored = standard.entries.emplace_back(GetSetupVariable(index));
    if (manufacturing.entries.emplace_back(Buffer::Copy(stored.View())).size() != stored.size()) {
      return EFI_OUT_OF_RESOURCES;
    }
  }
  gStdDefaultsCache = std::move(standard);
  gMfgDefaultsCache = std::move(manufacturing);
  MakeRoomForDefaults(gStdDefaultsCache);
  MakeRoomForDefaults(gMfgDefaultsCache);
  ForEachLiveControl(WriteControlDefaults);
  ApplyDefaultsStore(u"StdDefaults", gStdDefaultsCache);
  ApplyDefaultsStore(u"MfgDefaults", gMfgDefaultsCache);
  return EFI_SUCCESS;
}

EFI_STATUS CompletePasswordVariable() {
  if (!GetVariableRecord(kPasswordVariable) ||
      GetSetupVariable(kPasswordVariable).size() >= sizeof(SETUP_STATE)) {
    return EFI_SUCCESS;
  }
  SETUP_STATE state{};
  CopyBytes(WritableBytesOf(state), gVariableCache.View(kPasswordVariable));
  const EFI_STATUS status = SetSetupVariable(kPasswordVariable, BytesOf(state));
  if (IsError(status)) return status;
  ReloadCacheEntry(gStdDefaultsCache, kPasswordVariable);
  ReloadCacheEntry(gMfgDefaultsCache, kPasswordVariable);
  return EFI_SUCCESS;
}

// True when the store has a value.
bool LoadNewVariable(uint32_t index) {
  const Buffer stored = GetSetupVariable(index);
  for (VARIABLE_CACHE* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) {
    if (VARIABLE_CACHE_ENTRY* entry = cache->Entry(index)) *entry = Buffer::Copy(stored.View());
  }
  return !stored.empty();
}

}  // namespace

EFI_STATUS InitDefaultsCaches() {
  const EFI_STATUS status = BuildDefaultsCaches();
  for (const uint32_t order : {kBootOrderVariable, kLegacyDevOrderVariable, kDriverOrderVariable}) {
    if (VARIABLE_CACHE_ENTRY* entry = gMfgDefaultsCache.Entry(order)) *entry = {};
  }
  LoadDefaultOrders(gStdDefaultsCache);
  gStartupLanguage = GetSetupVariable(kLanguageVariable);
  RunHook(HookAfterInitDefaultsCaches);
  return status;
}

EFI_STATUS BuildModelAndCaches() {
  EFI_STATUS status = BuildSetupPages();
  if (IsError(status)) return status;
  CallAllQuestionCallbacks(CallbackRequest::FormOpen);
  status = InitDefaultsCaches();
  if (!IsError(status)) status = LoadVariableCache(&gStdDefaultsCache);
  if (!IsError(status)) CallAllQuestionCallbacks(CallbackRequest::Retrieve);
  FreeNvramCache();
  return status;
}

EFI_STATUS ReloadSetupVariables() {
  const EFI_STATUS status = BuildModelAndCaches();
  return IsError(status) ? status : CompletePasswordVariable();
}

void ResizeValueCaches() {
  for (VARIABLE_CACHE* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) {
    if (cache->Exists()) cache->entries.resize(gVariableList.size());
  }
}

void GrowValueCaches(EFI_HII_HANDLE hiiHandle, size_t firstNewVariable) {
  ResizeValueCaches();
  std::vector<bool> lacksValue(gVariableList.size());
  for (size_t index = firstNewVariable; index < lacksValue.size(); ++index) {
    lacksValue[index] = !LoadNewVariable(static_cast<uint32_t>(index));
  }
  const size_t usedPrivateBytes =
      std::max(gVariableCache.privateValues.size(), gStdDefaultsCache.privateValues.size());
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (control.hiiHandle != hiiHandle || !HasStoredDefault(control)) return;
    WriteControlDefaults(control);
    const bool isNew = control.variableIndex == kPrivateVariable
                           ? GetQuestionOffset(control) >= usedPrivateBytes
                           : lacksValue[control.variableIndex];
    if (isNew) WriteQuestionDefault(gVariableCache, control, control.standardDefault);
  });
  for (size_t index = firstNewVariable; index < gVariableList.size(); ++index) {
    RenewBaseline(static_cast<uint32_t>(index));
  }
}

EFI_STATUS ApplyDefaultsFromControls(VARIABLE_CACHE& cache, DefaultKind kind) {
  const EFI_STATUS status = CopyNvramCache(cache);
  if (IsError(status)) return status;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (!HasStoredDefault(control) || IsEfiVarStore(control.variableIndex)) return;
    const ByteView value =
        kind == DefaultKind::Manufacturing ? control.manufacturingDefault : control.standardDefault;
    WriteQuestionDefault(cache, control,
                         value.first(std::min(value.size(), GetQuestionWidth(control.question))));
  });
  return EFI_SUCCESS;
}

EFI_STATUS ResetPageToDefaultId(const CONTROL_INFO& resetButton, uint16_t defaultId) {
  const PAGE_INFO* page = GetPageRecord(resetButton.pageId);
  if (!page || !page->IsLive()) return EFI_UNSUPPORTED;
  EFI_STATUS status = EFI_SUCCESS;
  for (const CONTROL_INFO& control : page->controls) {
    for (const EXTRA_DEFAULT& extra : control.extraDefaults) {
      if (extra.defaultId != defaultId || extra.value.empty()) continue;
      if (GetStorageWidth(control.question) != 0) status = SetQuestionBytes(control, extra.value);
    }
  }
  // These come last, as they may depend on the values just written.
  for (const CONTROL_INFO& control : page->controls) {
    if (!control.defaultIsExpression) continue;
    const std::vector<uint8_t> value = EvaluateDefaultExpression(control);
    if (value.empty()) continue;
    status = SetQuestionBytes(control, value);
    if (defaultId == kAdoptedDefaultId) WriteQuestionDefault(gStdDefaultsCache, control, value);
  }
  return status;
}

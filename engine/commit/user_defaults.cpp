#include "engine/commit/user_defaults.h"

#include <algorithm>
#include <string>

#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "engine/base/languages.h"
#include "engine/base/text.h"
#include "engine/boot_options/boot_options.h"
#include "engine/commit/message_boxes.h"
#include "engine/commit/option_orders.h"
#include "engine/commit/page_values.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_store.h"
#include "platform/runtime/byte_reader.h"

namespace {

using VariableName = std::array<char16_t, 40>;

// Beside the values, the blob keeps which driver options were disabled, as their numbers, in an
// entry under a name that no store has: a firmware that does not know it leaves it alone. An
// order's markers cannot say which options they stood for.
constexpr EFI_GUID kKeptStatesGuid = "EFEB2FA6-CCB2-49CD-81E9-89E7FBA11F56"_guid;
constexpr char16_t kDisabledDriversName[] = u"DisabledDriverOptions";

// USER_DEFAULTS_BLOB is a 32-bit count and then these, each followed by its value.
#pragma pack(push, 1)
struct USER_DEFAULTS_ENTRY {
  uint32_t index;
  uint16_t size;
  EFI_GUID guid;
  VariableName name;
};
#pragma pack(pop)
static_assert(offsetof(USER_DEFAULTS_ENTRY, name) == 22 && sizeof(USER_DEFAULTS_ENTRY) == 102);

// An entry as read from the blob.
struct KEPT_VALUE {
  uint32_t index;
  EFI_GUID guid;
  std::u16string name;
  ByteView value;

  bool Names(const VARIABLE_INFO& variable) const {
    return variable.guid == guid && variable.name == name;
  }
  bool SameNameAs(const KEPT_VALUE& other) const {
    return guid == other.guid && name == other.name;
  }
  bool IsDisabledDrivers() const { return guid == kKeptStatesGuid && name == kDisabledDriversName; }
};

// Calls `visit` with each entry, up to the first that the blob does not hold whole.
template <typename Visit>
void ForEachKeptValue(ByteView blob, Visit visit) {
  ByteReader in(blob);
  for (uint32_t count = in.U32(); count > 0; --count) {
    const auto entry = in.Read<USER_DEFAULTS_ENTRY>();
    const ByteView value = in.Bytes(entry.size);
    if (!in.Ok()) return;
    const ByteView name = BytesOf(entry).subspan(offsetof(USER_DEFAULTS_ENTRY, name));
    visit(KEPT_VALUE{entry.index, entry.guid, ReadUtf16Field(name), value});
  }
}

// The user's defaults are the user's choices: what setup keeps for itself, and the orders, which
// the options of the machine make, are not among them.
constexpr uint32_t kVariablesLeftOut[] = {kUserDefaultsVariable,    kDriveSecurityListVariable,
                                          kBootOrderVariable,       kLegacyDevOrderVariable,
                                          kBootOptionCountVariable, kBootEntryCountVariable};

// The machine as it is now: counts of options, pages and devices, the drives' security state and
// the like. Blobs of an earlier firmware may hold them, but they stay as they are.
bool KeepsValueOfNow(uint32_t index) {
  return DescribesMachineNow(index) || index == kDriveSecurityStatusVariable ||
         IsOptionCountVariable(index);
}

// A withdrawn form set leaves the records of its variables behind, which no page shows any more;
// when it comes back under another handle, its stores have new ones.
bool IsWithdrawn(uint32_t index) {
  const VARIABLE_INFO* variable = GetVariableRecord(index);
  const FORMSET_INFO* formSet =
      variable && variable->hiiHandle ? FindFormSetInfo(variable->hiiHandle) : nullptr;
  return formSet && !formSet->formSet;
}

// Records of one name that are one store: a UEFI variable is one by its GUID and name, another
// driver's varstore is also the driver's.
bool IsSameStore(uint32_t index, uint32_t other) {
  return index == other || (IsEfiVarStore(index) && IsEfiVarStore(other)) ||
         IsSameDriverStore(index, other);
}

bool AppendEntry(Buffer& blob, uint32_t index, const EFI_GUID& guid, std::u16string_view name,
                 ByteView value) {
  VariableName field;
  CopyToField(field, name);
  const USER_DEFAULTS_ENTRY entry{index, static_cast<uint16_t>(value.size()), guid, field};
  return blob.Append(BytesOf(entry)) && blob.Append(value);
}

// A value is kept as the next save would store it. False when memory ran out.
bool AppendValue(Buffer& blob, uint32_t index) {
  const VARIABLE_INFO& variable = gVariableList[index];
  ByteView value = gVariableCache.View(index);
  Buffer grown;
  if (const size_t size = GetSizeOfFirstSave(index); size > value.size()) {
    grown = Buffer::Copy(value);
    if (!grown || !FillUpTo(index, grown, size)) return false;
    value = grown.View();
  }
  return AppendEntry(blob, index, variable.guid, variable.name, value);
}

// Only the driver options: the boot order is not kept. False when memory ran out.
bool AppendDisabledDrivers(Buffer& blob, uint32_t& count) {
  const std::vector<uint16_t> disabled = ListDisabledOptions(kDriverOrderVariable);
  if (disabled.empty()) return true;
  ++count;
  return AppendEntry(blob, kDriverOrderVariable, kKeptStatesGuid, kDisabledDriversName,
                     BytesOfRange(disabled));
}

enum class Fit {
  Restore,    // into the destination's edit entry
  LeftAlone,  // the store is gone, or describes the machine as it is now
  Unfit,      // the store is there, but the kept value cannot be told to be its own, or its layout
              // is another now
};

struct DESTINATION {
  Fit fit;
  uint32_t index = 0;
};

// The blob holds other values of the name than this one, more of them than the store of now has
// records: they were kept from other stores of the name, and it does not say which is which.
bool HoldsOtherStoresOfName(ByteView blob, const KEPT_VALUE& kept, size_t records) {
  size_t named = 0;
  bool differ = false;
  ForEachKeptValue(blob, [&](const KEPT_VALUE& other) {
    if (!other.SameNameAs(kept)) return;
    ++named;
    differ = differ || !SameBytes(other.value, kept.value);
  });
  return differ && named > records;
}

// The variable may have moved in the list since the defaults were kept, and another of the same
// name may have come.
DESTINATION FindDestination(const KEPT_VALUE& kept, ByteView blob) {
  std::vector<uint32_t> records;
  for (uint32_t index = 0; const VARIABLE_INFO* variable = GetVariableRecord(index); ++index) {
    if (kept.Names(*variable) && !IsWithdrawn(index)) records.push_back(index);
  }
  // An empty value is a variable that had none when the defaults were kept.
  if (kept.value.empty() || records.empty() || KeepsValueOfNow(records.front())) {
    return {Fit::LeftAlone};
  }
  const bool oneStore = std::ranges::all_of(
      records, [&](uint32_t index) { return IsSameStore(records.front(), index); });
  if (!oneStore || HoldsOtherStoresOfName(blob, kept, records.size())) return {Fit::Unfit};

  // An order's size is the number of options, which may have changed since; the language is
  // restored by its code.
  const uint32_t keptFrom = kept.index;
  if (std::ranges::count(records, keptFrom) != 0 &&
      (gVariableCache.View(keptFrom).size() == kept.value.size() ||
       IsOptionOrderVariable(keptFrom) || keptFrom == kLanguageVariable)) {
    return {Fit::Restore, keptFrom};
  }
  for (const uint32_t index : records) {
    if (gVariableList[index].size == kept.value.size()) return {Fit::Restore, index};
  }
  return {Fit::Unfit};
}

// All that a restore changes, made ready before any of it is changed: what it lays into the edit
// cache needs no more memory then.
struct RESTORE_STEP {
  uint32_t index;
  ByteView value;               // laid over the edit entry
  std::optional<Buffer> order;  // or the order that replaces it
};

struct RESTORE_PLAN {
  std::vector<RESTORE_STEP> steps;
  std::optional<std::string> language;  // the code to show
  std::optional<uint16_t> choice;       // and the choice that stores it, when it is another
  Buffer languageBefore;                // what the edit entry held before that
  bool allFit = true;
};

std::vector<uint16_t> FindDisabledOptions(ByteView blob, uint32_t orderIndex) {
  std::vector<uint16_t> disabled;
  if (orderIndex != kDriverOrderVariable) return disabled;
  ForEachKeptValue(blob, [&](const KEPT_VALUE& kept) {
    if (kept.IsDisabledDrivers()) disabled = ParseOptionOrder(kept.value);
  });
  return disabled;
}

// As the language button chooses it: stored at once, and all text follows, as after F2. A language
// that this firmware lacks does not fit.
bool PlanLanguage(RESTORE_PLAN& plan, ByteView value) {
  const std::string code(value.begin(), std::ranges::find(value, 0));
  const auto found = std::ranges::find(gLanguageTable, code, &LANGUAGE_ENTRY::code);
  if (found == gLanguageTable.end()) return false;
  plan.language = code;
  plan.choice.reset();
  const ByteView cached = gVariableCache.View(kLanguageVariable);
  if (code == std::string(cached.begin(), std::ranges::find(cached, 0))) return true;
  plan.choice = static_cast<uint16_t>(found - gLanguageTable.begin());
  if (!plan.languageBefore) plan.languageBefore = Buffer::Copy(cached);
  return true;
}

// The passwords are kept as they are now: defaults saved before a password was set must not clear
// it. A kept order is laid onto the options that exist now, and disables again those that were
// disabled when it was kept. False when the value does not fit.
bool PlanEntry(RESTORE_PLAN& plan, uint32_t index, ByteView value, ByteView blob) {
  if (!gVariableCache.Entry(index)) return true;
  if (index == kLanguageVariable) return PlanLanguage(plan, value);
  if (IsOptionOrderVariable(index)) {
    plan.steps.push_back(
        {index, {}, MakeDefaultOrder(index, value, FindDisabledOptions(blob, index))});
    return true;
  }
  plan.steps.push_back({index, value, std::nullopt});
  return true;
}

// Whether memory ran out for any of it.
bool LacksMemory(const RESTORE_PLAN& plan) {
  const bool orderLacks = std::ranges::any_of(plan.steps, [](const RESTORE_STEP& step) {
    return IsOptionOrderVariable(step.index) && !step.order;
  });
  const bool languageLacks =
      plan.choice && !plan.languageBefore && !gVariableCache.View(kLanguageVariable).empty();
  return orderLacks || languageLacks;
}

RESTORE_PLAN PlanRestore(ByteView blob) {
  RESTORE_PLAN plan;
  ForEachKeptValue(blob, [&](const KEPT_VALUE& kept) {
    if (kept.IsDisabledDrivers()) return;
    const DESTINATION destination = FindDestination(kept, blob);
    if (destination.fit == Fit::Restore) {
      plan.allFit = PlanEntry(plan, destination.index, kept.value, blob) && plan.allFit;
    } else {
      plan.allFit = plan.allFit && destination.fit == Fit::LeftAlone;
    }
  });
  return plan;
}

// The language is stored first, as it is the one step that can fail; on failure its edit entry is
// put back, and nothing has changed.
EFI_STATUS CarryOut(RESTORE_PLAN& plan) {
  if (plan.choice) {
    const EFI_STATUS status =
        SetVariableValue(kLanguageVariable, 0, sizeof(*plan.choice), &*plan.choice);
    if (IsError(status)) {
      if (VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(kLanguageVariable)) {
        *entry = std::move(plan.languageBefore);
      }
      return status;
    }
  }
  if (plan.language) SetDisplayLanguage(*plan.language);
  for (RESTORE_STEP& step : plan.steps) {
    VARIABLE_CACHE_ENTRY* destination = gVariableCache.Entry(step.index);
    if (!destination) continue;
    if (step.order) {
      *destination = std::move(*step.order);
      continue;
    }
    const size_t spared = step.index == kPasswordVariable ? kPasswordFieldsSize : 0;
    if (destination->size() <= spared || step.value.size() <= spared) continue;
    CopyBytes(destination->Span().subspan(spared), step.value.subspan(spared));
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SaveUserDefaults() {
  VARIABLE_CACHE_ENTRY* cached = gVariableCache.Entry(kUserDefaultsVariable);
  if (!cached) return EFI_NOT_READY;
  uint32_t count = 0;
  Buffer blob = Buffer::Copy(BytesOf(count));
  if (!blob) return EFI_OUT_OF_RESOURCES;
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    if (std::ranges::count(kVariablesLeftOut, index) != 0 || DescribesMachineNow(index) ||
        IsWithdrawn(index) || gVariableCache.View(index).size() > UINT16_MAX) {
      continue;
    }
    if (!AppendValue(blob, index)) return EFI_OUT_OF_RESOURCES;
    ++count;
  }
  if (!AppendDisabledDrivers(blob, count)) return EFI_OUT_OF_RESOURCES;
  WriteAt(blob.Span(), 0, count);
  // Defaults that could not be stored are not kept for a later save to try again, where they
  // would fail it: what the store holds stays in use.
  const EFI_STATUS status = WriteVariableStore(kUserDefaultsVariable, blob.View());
  if (IsError(status)) return status;
  *gVariableCache.Entry(kUserDefaultsVariable) = std::move(blob);
  return EFI_SUCCESS;
}

EFI_STATUS RestoreUserDefaults() {
  if (gVariableCache.View(kUserDefaultsVariable).empty()) return EFI_NOT_FOUND;
  // A copy: what the restore changes may replace the edit entry.
  const Buffer blob = GetVariableCacheCopy(kUserDefaultsVariable);
  if (!blob) return EFI_OUT_OF_RESOURCES;
  RESTORE_PLAN plan = PlanRestore(blob.View());
  if (LacksMemory(plan)) return EFI_OUT_OF_RESOURCES;
  if (const EFI_STATUS status = CarryOut(plan); IsError(status)) return status;
  RunHook(HookAfterRestoreUserDefaults);
  gResetRequired = true;
  // What does not fit is left as it is now, and not laid over another layout.
  if (!plan.allFit) {
    ShowNotice(GetString(StringId::Warning), GetString(StringId::UserDefaultsDoNotFit));
  }
  return EFI_SUCCESS;
}

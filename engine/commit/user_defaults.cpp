#include "engine/commit/user_defaults.h"

#include <algorithm>
#include <optional>

#include "engine/base/text.h"
#include "engine/commit/option_orders.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_store.h"
#include "platform/runtime/byte_reader.h"

namespace {

using VariableName = std::array<char16_t, 40>;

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

// These describe the machine as it is now, not choices of the user.
constexpr uint32_t kVariablesLeftOut[] = {kUserDefaultsVariable,    kDriveSecurityListVariable,
                                          kBootOrderVariable,       kLegacyDevOrderVariable,
                                          kBootOptionCountVariable, kBootEntryCountVariable};

bool AppendEntry(Buffer& blob, uint32_t index, ByteView value) {
  const VARIABLE_INFO& variable = gVariableList[index];
  VariableName name;
  CopyToField(name, variable.name);
  const USER_DEFAULTS_ENTRY entry{index, static_cast<uint16_t>(value.size()), variable.guid, name};
  return blob.Append(BytesOf(entry)) && blob.Append(value);
}

// The variable may have moved in the list since the defaults were saved.
std::optional<uint32_t> FindDestination(const USER_DEFAULTS_ENTRY& entry) {
  const EFI_GUID guid = entry.guid;
  const std::u16string name =
      ReadUtf16Field(BytesOf(entry).subspan(offsetof(USER_DEFAULTS_ENTRY, name)));
  const auto isNamed = [&](const VARIABLE_INFO* variable) {
    return variable && variable->guid == guid && variable->name == name;
  };
  // An order's size is the number of options, which may have changed since.
  if (isNamed(GetVariableRecord(entry.index)) &&
      (gVariableCache.View(entry.index).size() == entry.size ||
       IsOptionOrderVariable(entry.index))) {
    return entry.index;
  }
  for (uint32_t index = 0; const VARIABLE_INFO* variable = GetVariableRecord(index); ++index) {
    if (isNamed(variable) && variable->size == entry.size) return index;
  }
  return std::nullopt;
}

// The passwords, the drives' security state and the numbers of options are kept as they are now:
// defaults saved before a password was set must not clear it. A saved order is applied to the
// options that exist now.
void RestoreEntry(uint32_t index, ByteView value) {
  VARIABLE_CACHE_ENTRY* destination = gVariableCache.Entry(index);
  if (!destination || index == kDriveSecurityStatusVariable || IsOptionCountVariable(index)) return;
  if (IsOptionOrderVariable(index)) return ApplyDefaultOrder(index, value);
  const size_t spared = index == kPasswordVariable ? kPasswordFieldsSize : 0;
  if (destination->size() <= spared || value.size() <= spared) return;
  CopyBytes(destination->Span().subspan(spared), value.subspan(spared));
}

}  // namespace

EFI_STATUS SaveUserDefaults() {
  VARIABLE_CACHE_ENTRY* cached = gVariableCache.Entry(kUserDefaultsVariable);
  if (!cached) return EFI_NOT_READY;
  uint32_t count = 0;
  Buffer blob = Buffer::Copy(BytesOf(count));
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    const ByteView value = gVariableCache.View(index);
    if (std::ranges::count(kVariablesLeftOut, index) != 0 || value.size() > UINT16_MAX) continue;
    if (!blob || !AppendEntry(blob, index, value)) return EFI_OUT_OF_RESOURCES;
    ++count;
  }
  WriteAt(blob.Span(), 0, count);
  // Defaults that could not be stored are not kept for a later save to try again, where they
  // would fail it: what the store holds stays in use.
  const EFI_STATUS status = WriteVariableStore(kUserDefaultsVariable, blob.View());
  if (IsError(status)) return status;
  *gVariableCache.Entry(kUserDefaultsVariable) = std::move(blob);
  return EFI_SUCCESS;
}

void RestoreUserDefaults() {
  const Buffer blob = GetVariableCacheCopy(kUserDefaultsVariable);
  if (blob.empty()) return;
  ByteReader in(blob.View());
  for (uint32_t count = in.U32(); count > 0; --count) {
    const auto entry = in.Read<USER_DEFAULTS_ENTRY>();
    const ByteView value = in.Bytes(entry.size);
    if (!in.Ok()) break;
    if (const std::optional<uint32_t> index = FindDestination(entry)) RestoreEntry(*index, value);
  }
  RunHook(HookAfterRestoreUserDefaults);
  gResetRequired = true;
}

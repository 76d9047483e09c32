#include "engine/values/variable_store.h"

#include <algorithm>

#include "engine/forms/form_packages.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "engine/values/config_routing.h"
#include "engine/values/variable_cache.h"
#include "platform/uefi/variables.h"

namespace {

// The framework's own variables, which it reads and writes itself however the forms declare them.
constexpr std::pair<uint32_t, uint32_t> kFrameworkVariables[] = {{1, 15}, {22, 25}, {47, 54}};

uint32_t GetAttributes(const VARIABLE_INFO& variable) {
  return variable.attributes != 0 ? variable.attributes : kStoredRuntimeVariable;
}

bool IsFrameworkVariable(uint32_t index) {
  return std::ranges::any_of(kFrameworkVariables, [index](const auto& range) {
    return index >= range.first && index <= range.second;
  });
}

// The firmware's global variables that setup keeps a copy of, such as the POST delay and the
// language: others write them too. The option orders have a save of their own.
bool IsSharedGlobalVariable(uint32_t index) {
  const VARIABLE_INFO* variable = GetVariableRecord(index);
  return variable && variable->guid == EFI_GLOBAL_VARIABLE && !IsOptionOrderVariable(index);
}

}  // namespace

bool IsEfiVarStore(uint32_t index) {
  const VARIABLE_INFO* variable = GetVariableRecord(index);
  return (variable && variable->kind == VarStoreKind::Efi) || IsFrameworkVariable(index);
}

bool IsWrittenWhole(uint32_t index) {
  return IsEfiVarStore(index) && !IsSharedGlobalVariable(index) &&
         (index < gBuiltinSetupData.variables.size() || IsFrameworkVariable(index) ||
          FindVariableByStoreId() == index);
}

bool DescribesMachineNow(uint32_t index) {
  if (index >= gBuiltinSetupData.variables.size()) return false;
  // As the setup data declares it: what the store gives may carry other attributes. None declared
  // are those that a write uses.
  return (GetAttributes(gBuiltinSetupData.variables[index]) & EFI_VARIABLE_NON_VOLATILE) == 0;
}

bool IsSameDriverStore(uint32_t index, uint32_t other) {
  const VARIABLE_INFO* first = GetVariableRecord(index);
  const VARIABLE_INFO* second = GetVariableRecord(other);
  if (!first || !second || IsEfiVarStore(index) || IsEfiVarStore(other)) return false;
  if (first->guid != second->guid || first->name != second->name || first->kind != second->kind) {
    return false;
  }
  if (first->hiiHandle == second->hiiHandle) return true;
  const ByteView path = GetDriverDevicePath(first->hiiHandle);
  return !path.empty() && SameBytes(path, GetDriverDevicePath(second->hiiHandle));
}

Buffer GetSetupVariable(uint32_t index) {
  VARIABLE_INFO* variable = GetVariableRecord(index);
  if (!variable) return {};
  if (variable->readFromCache) return GetVariableCacheCopy(index);
  Buffer value;
  if (IsEfiVarStore(index)) {
    // A variable that exists can only be written with the attributes that it has.
    uint32_t attributes = 0;
    value = ReadVariable(variable->name.c_str(), variable->guid, &attributes);
    if (value) variable->attributes = attributes;
  } else if (IsError(ExtractVarstoreData(*variable, 0, variable->size, value))) {
    return {};
  }
  return value;
}

EFI_STATUS WriteVariableStore(uint32_t index, ByteView value) {
  const VARIABLE_INFO* variable = GetVariableRecord(index);
  if (!variable || value.empty()) return EFI_INVALID_PARAMETER;
  if (variable->skipStoreWrite) return EFI_SUCCESS;
  if (!IsEfiVarStore(index)) return RouteVarstoreData(*variable, value);
  return WriteVariable(variable->name.c_str(), variable->guid, GetAttributes(*variable), value);
}

EFI_STATUS SetSetupVariable(uint32_t index, ByteView value) {
  const EFI_STATUS status = WriteVariableStore(index, value);
  if (!IsError(status)) RefreshVariableCacheEntry(index);
  return status;
}

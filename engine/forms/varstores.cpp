#include "engine/forms/varstores.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/commit/message_boxes.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "engine/values/variable_indices.h"
#include "engine/values/variable_store.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/variables.h"

namespace {

constexpr size_t kMaxVariables = 299;
constexpr size_t kMaxNameLength = 39;
constexpr EFI_STRING_ID kNoName = 0xFFFF;
constexpr char16_t kPlaceholderName[] = u"Setup";

struct PRIVATE_PLACE {
  uint32_t offset = 0;
  size_t size = 0;
};

KeyIndex<PRIVATE_PLACE> gPrivatePlaces;
uint32_t gPrivateSize = 0;

uint32_t AppendVariableInfo(VARIABLE_INFO variable) {
  const auto index = static_cast<uint32_t>(gVariableList.size());
  gVariableList.push_back(std::move(variable));
  if (gVariableList.size() > kMaxVariables) {
    ShowUnrecoverableError(u"Reached WKE Maximum supported variables");
  }
  return index;
}

bool FindSetupVariableByGuid(const EFI_GUID& guid) {
  return std::ranges::any_of(gVariableList, [&](const VARIABLE_INFO& variable) {
    return variable.guid == guid &&
           (variable.name == kPlaceholderName || variable.name == u"setup");
  });
}

// Nothing when the opcode has a name that it does not terminate.
std::optional<VARIABLE_INFO> DecodeVarStore(const Opcode& opcode) {
  VARIABLE_INFO variable;
  ByteView name;
  if (opcode.Is(IfrOp::VarStore)) {
    const auto store = opcode.As<EFI_IFR_VARSTORE>();
    variable = {.guid = store.Guid, .varStoreId = store.VarStoreId, .size = store.Size};
    name = opcode.Tail<EFI_IFR_VARSTORE>();
  } else if (opcode.Is(IfrOp::VarStoreEfi)) {
    const auto store = opcode.As<EFI_IFR_VARSTORE_EFI>();
    variable = {.guid = store.Guid,
                .attributes = store.Attributes,
                .varStoreId = store.VarStoreId,
                .kind = VarStoreKind::Efi,
                .size = store.Size};
    name = opcode.Tail<EFI_IFR_VARSTORE_EFI>();
  } else {
    const auto store = opcode.As<EFI_IFR_VARSTORE_NAME_VALUE>();
    variable = {
        .guid = store.Guid, .varStoreId = store.VarStoreId, .kind = VarStoreKind::NameValue};
  }
  if (name.empty() && !opcode.Is(IfrOp::VarStore)) return variable;
  ByteReader in(name);
  variable.name = AsciiToWide(in.AsciiZ().substr(0, kMaxNameLength));
  if (!in.Ok()) return std::nullopt;
  return variable;
}

std::u16string GetVariableName(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID nameId) {
  return GetHiiStringById(hiiHandle, nameId).substr(0, kMaxNameLength);
}

}  // namespace

VarStoreMap::VarStoreMap(const FORMSET_INFO& formSet) : hiiHandle_(formSet.hiiHandle) {
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    const VARIABLE_INFO& variable = gVariableList[index];
    if (variable.kind == VarStoreKind::NameValue && variable.hiiHandle == hiiHandle_) {
      spareNames_.push_back(index);
    }
  }
  // On an earlier parse the names may have taken the placeholder.
  if (spareNames_.empty() && !FindSetupVariableByGuid(formSet.id.guid)) {
    AppendVariableInfo(
        {.guid = formSet.id.guid, .name = kPlaceholderName, .attributes = kStoredRuntimeVariable});
  }
}

bool VarStoreMap::CanTakeForNames(uint32_t index) const {
  const VARIABLE_INFO& known = gVariableList[index];
  if (known.hiiHandle) return std::ranges::find(spareNames_, index) != spareNames_.end();
  const bool placeholder = index >= gBuiltinSetupData.variables.size() && !IsEfiVarStore(index);
  return placeholder || known.kind == VarStoreKind::NameValue;
}

bool VarStoreMap::CanTake(uint32_t index, const VARIABLE_INFO& declared) const {
  const VARIABLE_INFO& known = gVariableList[index];
  if (known.guid != declared.guid) return false;
  if (declared.kind == VarStoreKind::NameValue) return CanTakeForNames(index);
  return known.name == declared.name &&
         (known.hiiHandle == hiiHandle_ || index == kSetupVariable || IsEfiVarStore(index) ||
          (!known.hiiHandle && known.size == declared.size));
}

uint32_t VarStoreMap::FindOrAddVariable(const VARIABLE_INFO& declared) {
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    if (!CanTake(index, declared)) continue;
    const uint32_t attributes = gVariableList[index].attributes;
    gVariableList[index] = declared;
    gVariableList[index].attributes = attributes;
    std::erase(spareNames_, index);
    return index;
  }
  return AppendVariableInfo(declared);
}

void VarStoreMap::AddVarStore(const Opcode& varStore) {
  std::optional<VARIABLE_INFO> declared = DecodeVarStore(varStore);
  if (!declared) return;
  declared->hiiHandle = hiiHandle_;
  variableOfId_.Add({.id = declared->varStoreId}, FindOrAddVariable(*declared));
}

// The first name goes into the varstore's own variable, and every other gets one of its own.
uint32_t VarStoreMap::AddName(uint32_t store, const CONTROL_INFO& control, EFI_STRING_ID nameId) {
  VARIABLE_INFO named = gVariableList[store];
  named.name = GetVariableName(hiiHandle_, nameId);
  named.nameId = nameId;
  named.size = static_cast<uint16_t>(GetStorageWidth(control.question));

  uint32_t index = store;
  if (!gVariableList[store].name.empty()) {
    const auto spare = std::ranges::find_if(spareNames_, [&](uint32_t known) {
      return gVariableList[known].name == named.name && gVariableList[known].guid == named.guid;
    });
    if (spare == spareNames_.end()) return AppendVariableInfo(named);
    index = *spare;
    spareNames_.erase(spare);
  }
  gVariableList[index] = named;
  return index;
}

void VarStoreMap::MapVarStoreId(CONTROL_INFO& control) {
  const auto question = control.question.As<EFI_IFR_QUESTION>();
  const uint32_t* store = variableOfId_.Find({.id = question.VarStoreId});
  if (!store || control.question.Is(IfrOp::Ref)) return AssignPrivateValue(control);

  control.variableIndex = *store;
  VARIABLE_INFO& variable = gVariableList[*store];
  const bool hasName = question.VarStoreInfo != kNoName;
  if (variable.kind == VarStoreKind::NameValue) {
    if (hasName) control.variableIndex = AddName(*store, control, question.VarStoreInfo);
    return;
  }
  control.valueOffset = question.VarStoreInfo;
  // The oldest form of VARSTORE_EFI leaves the name to its question.
  if (variable.kind == VarStoreKind::Efi && variable.name.empty() && hasName) {
    variable.nameId = question.VarStoreInfo;
    variable.name = GetVariableName(hiiHandle_, variable.nameId);
  }
}

void AssignPrivateValue(CONTROL_INFO& control) {
  const size_t size = std::max(GetStorageWidth(control.question), control.DefaultWidth());
  PRIVATE_PLACE unshared;
  PRIVATE_PLACE& place =
      control.questionId == 0 || size == 0
          ? unshared
          : gPrivatePlaces.Add({reinterpret_cast<uintptr_t>(control.hiiHandle), control.questionId},
                               {});
  if (place.size < size) {
    place = {gPrivateSize, size};
    gPrivateSize += size;
  }
  control.variableIndex = kPrivateVariable;
  control.valueOffset = place.offset;
}

void ForgetPrivateValues() {
  gPrivatePlaces = {};
  gPrivateSize = 0;
}

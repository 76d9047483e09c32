#include "tests/sim/core/variables.h"

#include <algorithm>
#include <set>

#include "platform/runtime/byte_reader.h"

namespace sim {
namespace {

// Takes the time stamp and the certificate off an authenticated write. As in the secure-boot
// setup mode, the signature is not checked.
bool StripAuthentication(Bytes& data) {
  constexpr size_t kSmallestCertificate = 24;
  const size_t certificate = Unpack<uint32_t>(data, sizeof(EFI_TIME));
  const size_t header = sizeof(EFI_TIME) + certificate;
  if (certificate < kSmallestCertificate || header > data.size()) return false;
  data = ToBytes(ByteView(data).subspan(header));
  return true;
}

}  // namespace

void Variables::Set(std::u16string_view name, const EFI_GUID& guid, Bytes data,
                    uint32_t attributes) {
  Variable variable{std::u16string(name), guid, attributes, std::move(data)};
  if (const Variable* existing = Find(name, guid)) {
    variables_[existing - variables_.data()] = std::move(variable);
  } else {
    variables_.push_back(std::move(variable));
  }
}

void Variables::Erase(std::u16string_view name, const EFI_GUID& guid) {
  if (const Variable* existing = Find(name, guid)) {
    variables_.erase(variables_.begin() + (existing - variables_.data()));
  }
}

const Variable* Variables::Find(std::u16string_view name, const EFI_GUID& guid) const {
  for (const Variable& variable : variables_) {
    if (variable.name == name && variable.guid == guid) return &variable;
  }
  return nullptr;
}

Bytes Variables::Get(std::u16string_view name, const EFI_GUID& guid) const {
  const Variable* variable = Find(name, guid);
  return variable != nullptr ? variable->data : Bytes();
}

std::vector<std::string> Variables::ChangedSince(const std::vector<Variable>& earlier) const {
  std::set<std::string> changed;
  for (const Variable& variable : earlier) {
    if (std::ranges::count(variables_, variable) == 0) changed.insert(ToUtf8(variable.name));
  }
  for (const Variable& variable : variables_) {
    if (std::ranges::count(earlier, variable) == 0) changed.insert(ToUtf8(variable.name));
  }
  return {changed.begin(), changed.end()};
}

void Variables::RefuseWrites(std::u16string_view name, EFI_STATUS status) {
  refusals_.emplace_back(name, status);
}

Bytes Variables::Save() const {
  Bytes saved;
  for (const auto& [name, guid, attributes, data] : variables_) {
    if ((attributes & EFI_VARIABLE_NON_VOLATILE) == 0) continue;
    Append(saved, Pack(name, u'\0', guid, attributes, static_cast<uint32_t>(data.size()), data));
  }
  return saved;
}

void Variables::Restore(ByteView saved) {
  variables_.clear();
  for (ByteReader in(saved); in.Ok() && in.Remaining() > 0;) {
    const std::u16string name(in.Utf16Z());
    const auto guid = Unpack<EFI_GUID>(in.Bytes(sizeof(EFI_GUID)));
    const uint32_t attributes = in.U32();
    const uint32_t size = in.U32();
    Set(name, guid, ToBytes(in.Bytes(size)), attributes);
  }
}

EFI_STATUS Variables::GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes,
                                  size_t* size, void* data) const {
  if (name == nullptr || guid == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const Variable* variable = Find(name, *guid);
  if (variable == nullptr) return EFI_NOT_FOUND;
  if (attributes != nullptr) *attributes = variable->attributes;
  return CopyOut(variable->data, size, data);
}

EFI_STATUS Variables::GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) const {
  if (size == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  size_t next = 0;
  if (*name != 0) {
    const Variable* previous = Find(name, *guid);
    if (previous == nullptr) return EFI_INVALID_PARAMETER;
    next = previous - variables_.data() + 1;
  }
  if (next == variables_.size()) return EFI_NOT_FOUND;
  const EFI_STATUS status = CopyOut(Pack(variables_[next].name, u'\0'), size, name);
  if (!IsError(status)) *guid = variables_[next].guid;
  return status;
}

EFI_STATUS Variables::SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes,
                                  size_t size, const void* data) {
  const bool runtimeOnly =
      (attributes & (EFI_VARIABLE_RUNTIME_ACCESS | EFI_VARIABLE_BOOTSERVICE_ACCESS)) ==
      EFI_VARIABLE_RUNTIME_ACCESS;
  if (name == nullptr || *name == 0 || guid == nullptr || (size != 0 && data == nullptr) ||
      runtimeOnly || size > largestVariable) {
    return EFI_INVALID_PARAMETER;
  }
  EFI_STATUS status = CheckWriteAllowed(name);
  if (!IsError(status)) status = Write({name, *guid, attributes, ToBytes(data, size)});
  if (IsError(status)) return status;
  writes.emplace_back(name);
  --writesBeforePowerCut_;
  return EFI_SUCCESS;
}

EFI_STATUS Variables::CheckWriteAllowed(std::u16string_view name) {
  if (writesBeforePowerCut_ == 0) {
    processor_.CutPower();
    return EFI_DEVICE_ERROR;
  }
  for (const auto& [refused, status] : refusals_) {
    if (refused.empty() || refused == name) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Variables::Write(Variable variable) {
  auto& [name, guid, attributes, data] = variable;
  const bool append = (attributes & EFI_VARIABLE_APPEND_WRITE) != 0;
  attributes &= ~EFI_VARIABLE_APPEND_WRITE;
  const Variable* existing = Find(name, guid);
  if (existing != nullptr && attributes != 0 && attributes != existing->attributes)
    return EFI_INVALID_PARAMETER;
  if ((attributes & EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS) != 0 &&
      !StripAuthentication(data))
    return EFI_SECURITY_VIOLATION;
  if (append && existing != nullptr) data = Pack(existing->data, data);
  const bool deletes = data.empty() || (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0;
  if (full && !deletes && (existing == nullptr || data.size() > existing->data.size()))
    return EFI_OUT_OF_RESOURCES;
  if (deletes) {
    if (existing == nullptr) return append ? EFI_SUCCESS : EFI_NOT_FOUND;
    Erase(name, guid);
  } else {
    Set(name, guid, std::move(data), attributes);
  }
  return EFI_SUCCESS;
}

}  // namespace sim

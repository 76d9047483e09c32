// The variable store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/types.h"
#include "platform/uefi/variables.h"
#include "tests/sim/bytes.h"
#include "tests/sim/core/processor.h"

namespace sim {

struct Variable {
  std::u16string name;
  EFI_GUID guid;
  uint32_t attributes;
  Bytes data;

  bool operator==(const Variable&) const = default;
};

class Variables : Pinned {
 public:
  explicit Variables(Processor& processor) : processor_(processor) {}

  // The test's own access, which is never refused or recorded.
  void Set(std::u16string_view name, const EFI_GUID& guid, Bytes data,
           uint32_t attributes = kStoredRuntimeVariable);
  void Erase(std::u16string_view name, const EFI_GUID& guid);
  const Variable* Find(std::u16string_view name, const EFI_GUID& guid) const;
  bool Has(std::u16string_view name, const EFI_GUID& guid) const {
    return Find(name, guid) != nullptr;
  }
  // Empty for a variable that does not exist.
  Bytes Get(std::u16string_view name, const EFI_GUID& guid) const;
  const std::vector<Variable>& All() const { return variables_; }
  // The names of the variables that were made, changed or deleted since the store held `earlier`,
  // a copy of All(): each once, sorted.
  std::vector<std::string> ChangedSince(const std::vector<Variable>& earlier) const;

  // The names that SetVariable has written or deleted, in order.
  std::vector<std::u16string> writes;

  // SetVariable answers `status` for this name, or for every name when it is empty.
  void RefuseWrites(std::u16string_view name = {}, EFI_STATUS status = EFI_WRITE_PROTECTED);
  void AllowWrites() { refusals_.clear(); }
  // The power fails at the write that follows `successes` more of them; see Processor::CutPower.
  void CutPowerAfter(size_t successes) { writesBeforePowerCut_ = successes; }
  size_t largestVariable = 0x8400;
  // A store with a few hundred bytes left: SetVariable of a new or a larger variable answers
  // EFI_OUT_OF_RESOURCES, while a rewrite of no more bytes, or a deletion, is taken.
  bool full = false;

  // The non-volatile variables, as the next boot would find them.
  Bytes Save() const;
  void Restore(ByteView saved);

  EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes,
                         size_t* size, void* data) const;
  EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) const;
  EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes,
                         size_t size, const void* data);

 private:
  EFI_STATUS CheckWriteAllowed(std::u16string_view name);
  EFI_STATUS Write(Variable variable);

  Processor& processor_;
  std::vector<Variable> variables_;
  std::vector<std::pair<std::u16string, EFI_STATUS>> refusals_;
  size_t writesBeforePowerCut_ = SIZE_MAX;
};

}  // namespace sim

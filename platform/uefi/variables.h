// UEFI variables. The operating system can write most of them: trust neither size nor contents.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/services.h"

constexpr EFI_GUID EFI_GLOBAL_VARIABLE = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid;

constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 1;
constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 2;
constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 4;
constexpr uint32_t EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
constexpr uint32_t EFI_VARIABLE_APPEND_WRITE = 0x40;

// The four usual combinations: lost or kept at a reset, hidden from or visible to the OS.
constexpr uint32_t kVolatileVariable = EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr uint32_t kVolatileRuntimeVariable = kVolatileVariable | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr uint32_t kStoredVariable = kVolatileVariable | EFI_VARIABLE_NON_VOLATILE;
constexpr uint32_t kStoredRuntimeVariable = kStoredVariable | EFI_VARIABLE_RUNTIME_ACCESS;

// The whole value; empty when it is missing or cannot be read. A zero UTF-16 character lies beyond
// its last byte, so text is always terminated.
Buffer ReadVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes = nullptr);

// The same, for callers who must tell a missing variable from a failed read.
EFI_STATUS GetVariableGrow(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes,
                           Buffer& value);

// A number or record. A shorter value is padded with zeros, and a longer one is not taken.
template <typename T>
std::optional<T> ReadVariableAs(const char16_t* name, const EFI_GUID& vendor,
                                uint32_t* attributes = nullptr) {
  T value{};
  size_t size = sizeof(T);
  if (IsError(gRT->GetVariable(name, &vendor, attributes, &size, &value))) return std::nullopt;
  return value;
}

inline EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes,
                                ByteView value) {
  return gRT->SetVariable(name, &vendor, attributes, value.size(), value.data());
}

inline EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& vendor) {
  return WriteVariable(name, vendor, 0, {});
}

// The names of all of one vendor's variables, in the store's order.
std::vector<std::u16string> ListVariableNames(const EFI_GUID& vendor);

// Fills a protocol's table of functions with the methods of a C++ object:
//   Interface<EFI_X_PROTOCOL> protocol_{{.Reset = kMethod<&Device::Reset>}, this};
// A method takes the member's arguments without the leading `self`.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/uefi/types.h"

namespace sim {

template <typename Protocol>
struct Interface : Protocol {
  void* owner;

  Protocol* Get() { return this; }
};

template <typename Member, typename Owner>
Owner* OwnerType(Member Owner::*);

template <auto Method>
inline constexpr auto kMethod = [](auto* self, auto... arguments) {
  using Protocol = std::remove_cvref_t<decltype(*self)>;
  void* owner = static_cast<const Interface<Protocol>*>(self)->owner;
  return (static_cast<decltype(OwnerType(Method))>(owner)->*Method)(arguments...);
};

// A member that does nothing but answer.
template <EFI_STATUS Status>
inline constexpr auto kAnswer = [](auto...) { return EFI_STATUS{Status}; };

// A value for a handle or key: never used twice, larger than all before, and no valid address.
inline void* NewToken() {
  static uintptr_t last = 0x7E000000;
  return reinterpret_cast<void*>(last += 16);  // NOLINT(performance-no-int-to-ptr)
}

// The base of objects whose address the firmware's tables hold.
struct Pinned {
  Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

}  // namespace sim

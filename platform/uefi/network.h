// What all network protocols share: addresses, and the services that make their instances.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/uefi/services.h"

struct EFI_IPv4_ADDRESS {
  std::array<uint8_t, 4> Addr;

  constexpr bool operator==(const EFI_IPv4_ADDRESS&) const = default;
  constexpr bool IsZero() const { return *this == EFI_IPv4_ADDRESS{}; }
};

// The dotted form. When reading it, white space may stand before it and may end it.
std::string FormatIpv4Address(EFI_IPv4_ADDRESS address);
std::optional<EFI_IPv4_ADDRESS> ParseIpv4Address(std::string_view text);

struct EFI_MAC_ADDRESS {
  std::array<uint8_t, 32> Addr;
};

// The part of an EFI_MAC_ADDRESS that Ethernet uses.
using ETHERNET_ADDRESS = std::array<uint8_t, 6>;

constexpr ETHERNET_ADDRESS ToEthernetAddress(const EFI_MAC_ADDRESS& mac) {
  return {mac.Addr[0], mac.Addr[1], mac.Addr[2], mac.Addr[3], mac.Addr[4], mac.Addr[5]};
}

constexpr size_t kEthernetHeaderSize = 14;
constexpr size_t kEthernetMtu = 1500;

// One piece of a packet. Every protocol has a type of this shape.
struct EFI_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

// Lies on a network device under the `kServiceGuid` of the protocol whose instances it makes.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS (*CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* child);
  EFI_STATUS (*DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE child);
};

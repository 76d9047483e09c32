// IPv4 and its configuration, by DHCP or through the older IP4 Config protocol.
#pragma once

#include "platform/uefi/network.h"

// We only ever hold an instance.
struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "41D94CD2-35B6-455A-8258-D4E51334AADD"_guid;
  static constexpr EFI_GUID kServiceGuid = "C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"_guid;
};

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};

struct EFI_IP4_CONFIG_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3B95AA31-3793-434B-8667-C8070892E05E"_guid;
  using Self = EFI_IP4_CONFIG_PROTOCOL;

  EFI_STATUS (*Start)(Self*, EFI_EVENT done, EFI_EVENT reconfigured);
  EFI_STATUS (*Stop)(Self*);
  EFI_STATUS (*GetData)(Self*, size_t* size, EFI_IP4_IPCONFIG_DATA*);
};

enum EFI_DHCP4_STATE : uint32_t {
  Dhcp4Stopped,
  Dhcp4Init,
  Dhcp4Selecting,
  Dhcp4Requesting,
  Dhcp4Bound
};

// `Length` bytes of data follow.
struct EFI_DHCP4_PACKET_OPTION {
  uint8_t OpCode;
  uint8_t Length;
};

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void* Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A219718-4EF5-4761-91C8-C0F04BDA9E56"_guid;
  static constexpr EFI_GUID kServiceGuid = "9D9A39D8-BD42-4A73-A4D5-8EE94BE11380"_guid;
  using Self = EFI_DHCP4_PROTOCOL;

  EFI_STATUS (*GetModeData)(Self*, EFI_DHCP4_MODE_DATA*);
  EFI_STATUS (*Configure)(Self*, const EFI_DHCP4_CONFIG_DATA*);
  EFI_STATUS (*Start)(Self*, EFI_EVENT completion);
};

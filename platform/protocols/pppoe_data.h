// The open PPPoE session, published for the driver that carries IP over it.
#pragma once

#include "platform/uefi/network.h"

constexpr EFI_GUID ZELT_PPPOE_DATA_PROTOCOL_GUID = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

struct PPPOE_DATA {
  static constexpr EFI_GUID kGuid = ZELT_PPPOE_DATA_PROTOCOL_GUID;

  BOOLEAN Active;
  ETHERNET_ADDRESS ClientAddress;
  ETHERNET_ADDRESS ServerAddress;
  uint8_t Reserved;
  uint16_t EtherType;
  uint8_t VersionType;
  uint8_t Code;
  uint16_t SessionId;  // in wire order, unlike the other numbers
  uint16_t PppProtocol;
};
static_assert(offsetof(PPPOE_DATA, EtherType) == 14 && sizeof(PPPOE_DATA) == 22);

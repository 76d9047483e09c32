// PPPoE frames and the tags of the discovery stage (RFC 2516).
#pragma once

#include <optional>
#include <string_view>

#include "platform/runtime/packet_writer.h"
#include "platform/uefi/network.h"

constexpr uint16_t kPppoeDiscoveryType = 0x8863;
constexpr uint16_t kPppoeSessionType = 0x8864;
constexpr uint8_t kPppoeVersionType = 0x11;

enum class PppoeCode : uint8_t {
  Session = 0x00,
  Pado = 0x07,
  Padi = 0x09,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7,
};

enum class PppoeTag : uint16_t {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

struct PPPOE_FRAME {
  ETHERNET_ADDRESS destination;
  ETHERNET_ADDRESS source;
  uint16_t type;
  PppoeCode code;
  uint16_t sessionId;
  ByteView payload;
};

// Of a tag that comes more than once, the last.
struct PPPOE_TAGS {
  std::optional<ByteView> serviceName;
  bool offersService = false;  // any Service-Name was the wanted one
  std::optional<ByteView> acName;
  std::optional<ByteView> acCookie;
  std::optional<ByteView> hostUniq;
  std::string_view error;  // the name of an error tag
};

// What the tags of one of our discovery frames may take.
constexpr size_t kMaxTagBytes = 1484;

using EthernetFrame = PacketWriter<kEthernetHeaderSize + kEthernetMtu>;
using PppoeTagList = PacketWriter<kMaxTagBytes>;

// Both log what is wrong. The results point into the bytes.
std::optional<PPPOE_FRAME> PPPOE_Check_Frame(ByteView bytes);
std::optional<PPPOE_TAGS> ParsePppoeTags(ByteView payload, ByteView wantedService);

EthernetFrame BuildPppoeFrame(const PPPOE_FRAME& frame);
// A tag that does not fit is left out.
void AddPppoeTag(PppoeTagList& tags, PppoeTag type, ByteView value);

// The header and the first bytes, but nothing of a login.
void LogPppoeFrame(std::string_view label, const PPPOE_FRAME& frame, ByteView bytes);

#include "net/pppoe/pppoe_frame.h"

#include <algorithm>

#include "net/debug_print.h"
#include "net/ppp/ppp_packet.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr size_t kFrameHeaderSize = 20;
constexpr size_t kTagHeaderSize = 4;
constexpr size_t kLoggedBytes = 30;

void NoteTag(PPPOE_TAGS& tags, PppoeTag type, ByteView value) {
  switch (type) {
    case PppoeTag::ServiceName: tags.serviceName = value; break;
    case PppoeTag::AcName: tags.acName = value; break;
    case PppoeTag::HostUniq: tags.hostUniq = value; break;
    case PppoeTag::AcCookie: tags.acCookie = value; break;
    case PppoeTag::ServiceNameError: tags.error = "Service-Name-Error"; break;
    case PppoeTag::AcSystemError: tags.error = "AC-System-Error"; break;
    case PppoeTag::GenericError: tags.error = "Generic-Error"; break;
    default: break;
  }
}

bool CarriesLogin(const PPPOE_FRAME& frame) {
  const auto protocol = static_cast<PppProtocol>(ByteReader(frame.payload).U16Be());
  return frame.type == kPppoeSessionType &&
         (protocol == PppProtocol::Pap || protocol == PppProtocol::Chap);
}

}  // namespace

std::optional<PPPOE_FRAME> PPPOE_Check_Frame(ByteView bytes) {
  if (bytes.size() < kFrameHeaderSize) {
    NetDebugPrint("Receive Discovery Packet Size Error\n");
    return std::nullopt;
  }
  ByteReader in(bytes);
  PPPOE_FRAME frame{in.Read<ETHERNET_ADDRESS>(), in.Read<ETHERNET_ADDRESS>(), in.U16Be()};
  const uint8_t versionType = in.U8();
  frame.code = in.Read<PppoeCode>();
  frame.sessionId = in.U16Be();
  const uint16_t length = in.U16Be();
  frame.payload = in.Bytes(length);

  if (versionType != kPppoeVersionType) {
    NetDebugPrint("Wrong Type: 0x%x\n", versionType);
  } else if (!in.Ok()) {
    NetDebugPrint("Wrong Length: %d\n", length);
  } else {
    return frame;
  }
  NetDebugPrint("Packet is Invalid\n");
  return std::nullopt;
}

std::optional<PPPOE_TAGS> ParsePppoeTags(ByteView payload, ByteView wantedService) {
  PPPOE_TAGS tags;
  for (ByteReader in(payload); !in.AtEnd();) {
    const auto type = static_cast<PppoeTag>(in.U16Be());
    const ByteView value = in.Bytes(in.U16Be());
    if (!in.Ok() || (type == PppoeTag::EndOfList && !value.empty())) {
      NetDebugPrint("Tags is Invalid\n");
      return std::nullopt;
    }
    if (type == PppoeTag::EndOfList) break;
    tags.offersService |= type == PppoeTag::ServiceName && SameBytes(value, wantedService);
    NoteTag(tags, type, value);
  }
  return tags;
}

EthernetFrame BuildPppoeFrame(const PPPOE_FRAME& frame) {
  EthernetFrame out;
  out.Bytes(frame.destination).Bytes(frame.source).U16Be(frame.type);
  out.U8(kPppoeVersionType).Bytes(BytesOf(frame.code)).U16Be(frame.sessionId);
  out.U16Be(frame.payload.size()).Bytes(frame.payload);
  return out;
}

void AddPppoeTag(PppoeTagList& tags, PppoeTag type, ByteView value) {
  if (kTagHeaderSize + value.size() > tags.Room()) return;
  tags.U16Be(static_cast<uint16_t>(type)).U16Be(value.size()).Bytes(value);
}

void LogPppoeFrame(std::string_view label, const PPPOE_FRAME& frame, ByteView bytes) {
  NetDebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n",
                label, frame.type, kPppoeVersionType, frame.code, frame.sessionId,
                frame.payload.size());
  const size_t limit = CarriesLogin(frame) ? kFrameHeaderSize + sizeof(PppProtocol) : kLoggedBytes;
  NetDebugDump("", bytes.first(std::min(limit, kFrameHeaderSize + frame.payload.size())));
}

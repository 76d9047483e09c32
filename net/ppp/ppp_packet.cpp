#include "net/ppp/ppp_packet.h"

#include <algorithm>

#include "platform/runtime/byte_reader.h"

namespace {

// An option is its type, its length (the whole option's) and its value.
constexpr size_t kOptionHeaderSize = 2;
constexpr size_t kOptionLengthOffset = 1;

}  // namespace

std::optional<LCP_PACKET> ParsePppPacket(ByteView bytes) {
  ByteReader in(bytes);
  const auto code = in.Read<PppCode>();
  const uint8_t identifier = in.U8();
  const uint16_t length = in.U16Be();
  if (length < kPppHeaderSize || length > bytes.size() || length > kPppoeMru) return std::nullopt;
  return LCP_PACKET{code, identifier, in.Bytes(length - kPppHeaderSize), bytes.first(length)};
}

std::optional<PppOptions> ParsePppOptions(ByteView data) {
  PppOptions options;
  while (!data.empty()) {
    const size_t length = ReadAt<uint8_t>(data, kOptionLengthOffset);
    if (length < kOptionHeaderSize || length > data.size()) return std::nullopt;
    const ByteView whole = data.first(length);
    options.push_back({whole[0], whole.subspan(kOptionHeaderSize), whole});
    data = data.subspan(length);
  }
  return options;
}

void AddPppOption(PppData& options, uint8_t type, ByteView value) {
  const size_t length = kOptionHeaderSize + value.size();
  if (length <= options.Room()) options.U8(type).U8(length).Bytes(value);
}

bool PppOutput::Send(PppProtocol protocol, PppCode code, uint8_t identifier, ByteView data) {
  PacketWriter<kPppoeMru> packet;
  packet.Bytes(BytesOf(code)).U8(identifier).U16Be(kPppHeaderSize + data.size()).Bytes(data);
  return packet.Ok() && !IsError(sink_(protocol, packet.View()));
}

bool PppOutput::SendRequest(PppProtocol protocol, PppCode code, ByteView data,
                            std::optional<uint8_t>& identifier) {
  identifier = ++lastIdentifier_;
  return Send(protocol, code, *identifier, data);
}

bool PppOutput::SendRejection(PppProtocol protocol, PppCode code, uint8_t identifier,
                              ByteView quoted) {
  const size_t room = std::clamp<size_t>(peerMru_, kPppHeaderSize, kPppoeMru) - kPppHeaderSize;
  return Send(protocol, code, identifier, quoted.first(std::min(room, quoted.size())));
}

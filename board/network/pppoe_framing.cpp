#include "board/network/pppoe_framing.h"

#include <algorithm>

#include "platform/runtime/byte_reader.h"
#include "platform/runtime/packet_writer.h"

namespace board {
namespace {

using Frame = PacketWriter<kEthernetHeaderSize + kEthernetMtu>;

constexpr uint16_t kLargestSegment = 1452;  // 1500, less the PPPoE, PPP, IP and TCP headers
constexpr uint16_t kArpRequest = 1;
constexpr uint16_t kArpReply = 2;

namespace ip {
constexpr size_t kProtocolOffset = 9;
constexpr uint8_t kTcp = 6;
}  // namespace ip

namespace tcp {
constexpr size_t kHeaderSizeOffset = 12;
constexpr size_t kFlagsOffset = 13;
constexpr size_t kChecksumOffset = 16;
constexpr size_t kOptionsOffset = 20;
constexpr uint8_t kSyn = 0x02;
constexpr uint8_t kNoOperation = 1;
constexpr uint8_t kSegmentSize = 2;
}  // namespace tcp

// The word at an even offset, with its checksum kept right (RFC 1624).
void ReplaceTcpWord(ByteSpan segment, size_t offset, uint16_t word) {
  const auto inverse = [&](size_t at) { return UINT16_MAX ^ ReadAt<uint16_t>(segment, at); };
  uint32_t sum = inverse(tcp::kChecksumOffset) + inverse(offset) + word;
  while (sum > UINT16_MAX) sum = (sum & UINT16_MAX) + (sum >> 16);
  WriteAt(segment, offset, word);
  WriteAt(segment, tcp::kChecksumOffset, static_cast<uint16_t>(~sum));
}

// The stack believes in 1500 bytes; both ends must be told as they connect that fewer fit.
void ClampSegmentSize(ByteSpan packet) {
  const size_t ipHeaderSize = (ReadAt<uint8_t>(packet, 0) & 0x0F) * 4;
  if (ReadAt<uint8_t>(packet, ip::kProtocolOffset) != ip::kTcp || ipHeaderSize > packet.size()) {
    return;
  }
  const ByteSpan segment = packet.subspan(ipHeaderSize);
  const size_t headerSize = (ReadAt<uint8_t>(segment, tcp::kHeaderSizeOffset) >> 4) * 4;
  if (!(ReadAt<uint8_t>(segment, tcp::kFlagsOffset) & tcp::kSyn)) return;

  ByteReader in(segment.first(std::min(headerSize, segment.size())));
  in.Skip(tcp::kOptionsOffset);
  while (const uint8_t kind = in.U8()) {
    if (kind == tcp::kNoOperation) continue;
    const size_t offset = in.Offset() + 1;
    const ByteView value = in.Bytes(in.U8() - size_t{2});
    if (kind == tcp::kSegmentSize && offset % 2 == 0 &&
        ByteReader(value).U16Be() > kLargestSegment) {
      ReplaceTcpWord(segment, offset, __builtin_bswap16(kLargestSegment));
    }
  }
}

Frame BeginSessionFrame(const PPPOE_DATA& session, const ETHERNET_ADDRESS& to,
                        const ETHERNET_ADDRESS& from) {
  Frame frame;
  frame.Bytes(to).Bytes(from).U16Be(session.EtherType);
  frame.U8(session.VersionType).U8(session.Code).Bytes(BytesOf(session.SessionId));
  return frame;
}

}  // namespace

Buffer WrapIpPacket(const PPPOE_DATA& session, ByteView packet) {
  Frame frame = BeginSessionFrame(session, session.ServerAddress, session.ClientAddress);
  frame.U16Be(sizeof(session.PppProtocol) + packet.size()).U16Be(session.PppProtocol).Bytes(packet);
  Buffer wrapped = frame.Ok() ? Buffer::Copy(frame.View()) : Buffer();
  if (wrapped) ClampSegmentSize(wrapped.Span().last(packet.size()));
  return wrapped;
}

size_t UnwrapIpFrame(const PPPOE_DATA& session, ByteSpan frame) {
  const Frame start = BeginSessionFrame(session, session.ClientAddress, session.ServerAddress);
  ByteReader in(frame);
  if (!SameBytes(in.Bytes(start.View().size()), start.View())) return 0;
  ByteReader payload(in.Bytes(in.U16Be()));
  // The peer may leave out the protocol's leading zero.
  uint8_t protocol = payload.U8();
  if (protocol == 0) protocol = payload.U8();
  if (protocol != session.PppProtocol) return 0;

  const ByteSpan packet = frame.subspan(kEthernetHeaderSize);
  const size_t size = CopyBytes(packet, payload.Rest());
  WriteAt(frame, kEthernetHeaderSize - sizeof(kIpv4Type), __builtin_bswap16(kIpv4Type));
  ClampSegmentSize(packet.first(size));
  return kEthernetHeaderSize + size;
}

Buffer AnswerArpRequest(const PPPOE_DATA& session, ByteView packet) {
  ByteReader in(packet);
  const ByteView addressKinds = in.Bytes(6);
  const uint16_t operation = in.U16Be();
  const auto senderMac = in.Read<ETHERNET_ADDRESS>();
  const auto sender = in.Read<EFI_IPv4_ADDRESS>();
  in.Skip(sizeof(ETHERNET_ADDRESS));
  const auto target = in.Read<EFI_IPv4_ADDRESS>();
  if (!in.Ok() || operation != kArpRequest || sender.IsZero() || sender == target) return {};

  Frame reply;
  reply.Bytes(senderMac).Bytes(session.ServerAddress).U16Be(kArpType);
  reply.Bytes(addressKinds).U16Be(kArpReply);
  reply.Bytes(session.ServerAddress).Bytes(target.Addr).Bytes(senderMac).Bytes(sender.Addr);
  return Buffer::Copy(reply.View());
}

}  // namespace board

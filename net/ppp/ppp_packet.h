// The packets of PPP's control protocols (RFC 1661), and the way out for ours.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/runtime/packet_writer.h"
#include "platform/uefi/types.h"

enum class PppProtocol : uint16_t {
  Ip = 0x0021,
  Ipcp = 0x8021,
  Lcp = 0xC021,
  Pap = 0xC023,
  Chap = 0xC223,
};

// Those of LCP and IPCP; the authentication protocols number their own.
enum class PppCode : uint8_t {
  ConfigureRequest = 1,
  ConfigureAck,
  ConfigureNak,
  ConfigureReject,
  TerminateRequest,
  TerminateAck,
  CodeReject,
  ProtocolReject,
  EchoRequest,
  EchoReply,
  DiscardRequest,
};

constexpr uint16_t kPppoeMru = 1492;
constexpr size_t kPppHeaderSize = 4;

struct LCP_PACKET {
  PppCode code;
  uint8_t identifier;
  ByteView data;
  ByteView whole;  // without any padding
};

struct PPP_OPTION {
  uint8_t type;
  ByteView value;
  ByteView whole;
};

using PppOptions = std::vector<PPP_OPTION>;
using PppData = PacketWriter<kPppoeMru - kPppHeaderSize>;

// Nothing when a length is too short for its own header, or reaches past the bytes or the MRU.
std::optional<LCP_PACKET> ParsePppPacket(ByteView bytes);
std::optional<PppOptions> ParsePppOptions(ByteView data);

// Adds an option whole, or not at all.
void AddPppOption(PppData& options, uint8_t type, ByteView value);

class PppOutput {
 public:
  using Sink = std::function<EFI_STATUS(PppProtocol, ByteView packet)>;

  explicit PppOutput(Sink sink) : sink_(std::move(sink)) {}

  // These say whether the packet went out.
  bool Send(PppProtocol protocol, PppCode code, uint8_t identifier, ByteView data);
  // With the link's next identifier, which is also left in `identifier`.
  bool SendRequest(PppProtocol protocol, PppCode code, ByteView data,
                   std::optional<uint8_t>& identifier);
  // Quotes as much of the offending packet as the peer can take.
  bool SendRejection(PppProtocol protocol, PppCode code, uint8_t identifier, ByteView quoted);

  void SetPeerMru(uint16_t mru) { peerMru_ = mru; }

 private:
  Sink sink_;
  uint8_t lastIdentifier_ = 0;
  uint16_t peerMru_ = kPppoeMru;
};

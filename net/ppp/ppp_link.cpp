#include "net/ppp/ppp_link.h"

#include "net/debug_print.h"
#include "platform/runtime/byte_reader.h"

namespace {

// What is left of PppProtocol::Ip when the peer compresses the field.
constexpr uint8_t kCompressedIp = 0x21;

std::string_view NameOfLogin(std::optional<PppProtocol> protocol) {
  return protocol == PppProtocol::Chap ? "CHAP" : "PAP";
}

}  // namespace

PPP_LINK::PPP_LINK(PppOutput::Sink sink, PPPOE_CONFIG_DATA& config)
    : config_(config),
      output_(std::move(sink)),
      lcp_(output_, config),
      authentication_(output_, config),
      ipcp_(output_, lcp_, config) {
  NetDebugPrint("PPP Environment Init\n");
}

void PPP_LINK::Open() {
  if (phase_ != PppPhase::Idle) return;
  NetDebugPrint("!!PPP LCP Configure Request!!\n");
  Enter(PppPhase::Establish);
  SetCurrentProtocol(PppProtocol::Lcp);
  lcp_.SendConfigureRequest();
}

void PPP_LINK::PPP_Interpret(ByteView payload) {
  ByteReader in(payload);
  const auto protocol = static_cast<PppProtocol>(in.U16Be());
  if (!in.Ok() || payload[0] == kCompressedIp || protocol == PppProtocol::Ip) return;
  const ByteView data = in.Rest();
  const auto packet = ParsePppPacket(data);
  // The data of a protocol that we do not speak need not look like a control packet.
  if (!IsControlProtocol(protocol)) return LCP_Send_Protocol_Reject(protocol, packet, data);
  if (packet) Dispatch(protocol, *packet);
  Advance();
}

bool PPP_LINK::IsControlProtocol(PppProtocol protocol) {
  using enum PppProtocol;
  return protocol == Lcp || protocol == Ipcp || protocol == Pap || protocol == Chap;
}

void PPP_LINK::Dispatch(PppProtocol protocol, const LCP_PACKET& packet) {
  switch (protocol) {
    case PppProtocol::Lcp:
      NetDebugPrint("PPP_LCP_Interpret\nLCPCurrentState = %x\n", lcp_.State());
      lcp_.Interpret(packet);
      break;
    case PppProtocol::Ipcp:
      NetDebugPrint("PPP NCP IP Interpret\n");
      ipcp_.Interpret(packet);
      break;
    case PppProtocol::Pap: OnVerdict(protocol, authentication_.PPP_PAP_Interpret(packet)); break;
    case PppProtocol::Chap:
      if (lcp_.State() != PppState::Opened) break;
      OnVerdict(protocol, authentication_.PPP_CHAP_Interpret(packet));
      break;
    default: break;
  }
}

// Quotes a packet without its padding where the data reads as one, else the data as it came.
void PPP_LINK::LCP_Send_Protocol_Reject(PppProtocol protocol,
                                        const std::optional<LCP_PACKET>& packet, ByteView data) {
  constexpr size_t kIdentifierOffset = 1;
  const ByteView rejected = packet ? packet->whole : data;
  const uint8_t identifier = packet                            ? packet->identifier
                             : data.size() > kIdentifierOffset ? data[kIdentifierOffset]
                                                               : 0;
  PacketWriter<sizeof(protocol) + kPppoeMru> quoted;
  quoted.U16Be(static_cast<uint16_t>(protocol))
      .Bytes(rejected.first(std::min<size_t>(rejected.size(), kPppoeMru)));
  output_.SendRejection(PppProtocol::Lcp, PppCode::ProtocolReject, identifier, quoted.View());
}

// Only the first counts: a peer may challenge us again at any time.
void PPP_LINK::OnVerdict(PppProtocol protocol, LoginVerdict verdict) {
  if (phase_ != PppPhase::Authenticate || protocol != lcp_.NegotiatedAuth()) return;
  if (verdict == LoginVerdict::Accepted) {
    NetDebugPrint("Authentication Success\n");
    AwaitPeerAddress();
  } else if (verdict == LoginVerdict::Refused) {
    NetDebugPrint("%a_FAIL\n", NameOfLogin(protocol));
    Enter(PppPhase::Refused);
  }
}

void PPP_LINK::Advance() {
  if (phase_ == PppPhase::Establish && lcp_.State() == PppState::Opened) {
    BeginAuthentication();
  } else if (phase_ == PppPhase::AwaitPeerAddress && ipcp_.State() == PppState::AckSent) {
    NetDebugPrint("!!PPP IPCP Configure Request!!\n");
    Enter(PppPhase::Network);
    ipcp_.SendConfigureRequest();
  } else if (phase_ == PppPhase::Network && ipcp_.State() == PppState::Opened) {
    Enter(PppPhase::Up);
  }
}

void PPP_LINK::BeginAuthentication() {
  const auto protocol = lcp_.NegotiatedAuth();
  if (!protocol) return AwaitPeerAddress();
  NetDebugPrint("!!PPP %a Configure Request!!\n", NameOfLogin(protocol));
  Enter(PppPhase::Authenticate);
  SetCurrentProtocol(*protocol);
  // CHAP begins with the peer's challenge.
  if (protocol == PppProtocol::Pap) authentication_.PAP_Send_Authenticate();
}

void PPP_LINK::AwaitPeerAddress() {
  NetDebugPrint("IPCP CurrentState set to REQ_SENT\n");
  Enter(PppPhase::AwaitPeerAddress);
  SetCurrentProtocol(PppProtocol::Ipcp);
  ipcp_.SetState(PppState::ReqSent);
}

void PPP_LINK::Tick() {
  if (!IsNegotiating()) return;
  if (lcp_.IsDown() || ipcp_.IsDown() || ++ticksInPhase_ >= kPhaseTicks) return Fail();
  if (ticksInPhase_ % kRestartTicks == 0) RepeatRequest();
}

void PPP_LINK::RepeatRequest() {
  if (lcp_.State() != PppState::Opened) {
    lcp_.Restart();
  } else if (phase_ == PppPhase::Authenticate && lcp_.NegotiatedAuth() == PppProtocol::Pap) {
    authentication_.PAP_Send_Authenticate();
  } else if (phase_ == PppPhase::Network) {
    ipcp_.Restart();
  }
}

void PPP_LINK::Fail() {
  if (!IsNegotiating()) return;
  NetDebugPrint(phase_ <= PppPhase::Authenticate ? "LCP_FAIL\n" : "IPCP_FAIL\n");
  Enter(PppPhase::Failed);
}

void PPP_LINK::Enter(PppPhase phase) {
  phase_ = phase;
  ticksInPhase_ = 0;
}

void PPP_LINK::SetCurrentProtocol(PppProtocol protocol) {
  config_.CurrentProtocol = static_cast<uint16_t>(protocol);
}

// A PPP client: opens the link, logs in, and obtains an address. It does no I/O of its own.
#pragma once

#include "net/ppp/authentication.h"
#include "net/ppp/ipcp_service.h"
#include "net/ppp/lcp_service.h"

enum class PppPhase : uint8_t {
  Idle,
  Establish,
  Authenticate,
  AwaitPeerAddress,  // we let the peer begin IPCP
  Network,
  Up,
  Refused,
  Failed,
};

class PPP_LINK {
 public:
  // Ticks come every half second.
  static constexpr unsigned kRestartTicks = 6;
  static constexpr unsigned kPhaseTicks = 10 * kRestartTicks;

  PPP_LINK(PppOutput::Sink sink, PPPOE_CONFIG_DATA& config);

  // The session exists: from now on the peer's requests are answered.
  void Attach() { lcp_.SetState(PppState::ReqSent); }
  // Sends our own first request.
  void Open();
  // A session frame's payload, from its protocol number on.
  void PPP_Interpret(ByteView payload);
  // Repeats an unanswered request, and gives up on a phase that takes too long.
  void Tick();
  // Ends a negotiation that is under way.
  void Fail();

  PppPhase Phase() const { return phase_; }
  bool IsNegotiating() const { return phase_ != PppPhase::Idle && phase_ < PppPhase::Up; }
  const IPCP_SERVICE& Ipcp() const { return ipcp_; }

 private:
  void Dispatch(PppProtocol protocol, const LCP_PACKET& packet);
  static bool IsControlProtocol(PppProtocol protocol);
  void LCP_Send_Protocol_Reject(PppProtocol protocol, const std::optional<LCP_PACKET>& packet,
                                ByteView data);
  void OnVerdict(PppProtocol protocol, LoginVerdict verdict);
  void Advance();
  void BeginAuthentication();
  void AwaitPeerAddress();
  void Enter(PppPhase phase);
  void SetCurrentProtocol(PppProtocol protocol);
  void RepeatRequest();

  PPPOE_CONFIG_DATA& config_;
  PppOutput output_;
  LCP_SERVICE lcp_;
  Authentication authentication_;
  IPCP_SERVICE ipcp_;
  volatile PppPhase phase_ = PppPhase::Idle;
  unsigned ticksInPhase_ = 0;
};

// The negotiation of options that LCP and IPCP share (RFC 1661), for the client's side.
#pragma once

#include "net/ppp/ppp_packet.h"

enum class PppState : uint8_t {
  Initial,
  Starting,
  Closed,
  Stopped,
  Closing,
  Stopping,
  ReqSent,
  AckRcvd,
  AckSent,
  Opened,
};

class PppAutomaton {
 public:
  PppState State() const { return state_; }
  void SetState(PppState state);
  bool IsDown() const { return state_ >= PppState::Starting && state_ <= PppState::Stopped; }

  // Packets are dropped until the automaton has been put into ReqSent, and once it is down.
  void Interpret(const LCP_PACKET& packet);

  bool SendConfigureRequest();
  // The restart timer has run out: a negotiation that is under way asks again.
  void Restart();

 protected:
  // What to do about the peer's objection to our request.
  enum class Objection { AskAgain, Answered, Malformed, Fatal };

  // Our objections to the peer's request. A Nak goes before a Reject.
  struct VERDICT {
    PppData naks;
    PppData rejects;
  };

  PppAutomaton(PppProtocol protocol, PppOutput& output) : protocol_(protocol), output_(output) {}
  ~PppAutomaton() = default;

  virtual void WriteRequest(PppData& options) const = 0;
  // False drops the request.
  virtual bool CheckRequest(const PppOptions& options, VERDICT& verdict) = 0;
  virtual Objection CheckNak(const LCP_PACKET& packet, const PppOptions& options) = 0;
  virtual Objection CheckReject(const PppOptions& options) = 0;
  // Every code from Code-Reject on, and 0.
  virtual void OnOtherCode(const LCP_PACKET& packet) = 0;
  virtual void OnOpened() = 0;
  virtual void GoDown(PppState state) { SetState(state); }

  bool IsEnding() const { return state_ == PppState::Closing || state_ == PppState::Stopping; }
  PppOutput& Output() { return output_; }
  bool Answer(const LCP_PACKET& packet, PppCode code, ByteView data);
  void SendCodeReject(const LCP_PACKET& packet);
  // The peer cannot go on with us: asks it to close an open link, and otherwise just stops.
  void GiveUp();

 private:
  void OnConfigureRequest(const LCP_PACKET& packet);
  bool AnswerRequest(const LCP_PACKET& packet, const VERDICT& verdict);
  void OnConfigureAck();
  void OnObjection(const LCP_PACKET& packet);
  void OnTerminateRequest(const LCP_PACKET& packet);
  void OnTerminateAck();
  void StartOver();

  PppProtocol protocol_;
  PppOutput& output_;
  PppState state_ = PppState::Initial;
  std::optional<uint8_t> lastRequest_;
};

#include "net/ppp/ppp_automaton.h"

#include "net/debug_print.h"

using enum PppState;

void PppAutomaton::SetState(PppState state) {
  if (std::exchange(state_, state) != Opened && state == Opened) OnOpened();
}

void PppAutomaton::Interpret(const LCP_PACKET& packet) {
  if (state_ < Closing) return;
  const bool answersUs = packet.identifier == lastRequest_;
  switch (packet.code) {
    case PppCode::ConfigureRequest:
      if (!IsEnding()) OnConfigureRequest(packet);
      break;
    case PppCode::ConfigureAck:
      if (!IsEnding() && answersUs) OnConfigureAck();
      break;
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
      if (!IsEnding() && answersUs) OnObjection(packet);
      break;
    case PppCode::TerminateRequest: OnTerminateRequest(packet); break;
    case PppCode::TerminateAck: OnTerminateAck(); break;
    default: OnOtherCode(packet);
  }
}

bool PppAutomaton::SendConfigureRequest() {
  PppData options;
  WriteRequest(options);
  return output_.SendRequest(protocol_, PppCode::ConfigureRequest, options.View(), lastRequest_);
}

void PppAutomaton::Restart() {
  if (state_ == AckRcvd) {
    StartOver();
  } else if (state_ == ReqSent || state_ == AckSent) {
    SendConfigureRequest();
  }
}

bool PppAutomaton::Answer(const LCP_PACKET& packet, PppCode code, ByteView data) {
  return output_.Send(protocol_, code, packet.identifier, data);
}

void PppAutomaton::SendCodeReject(const LCP_PACKET& packet) {
  output_.SendRejection(protocol_, PppCode::CodeReject, packet.identifier, packet.whole);
}

void PppAutomaton::GiveUp() {
  if (state_ != Opened) return GoDown(state_ == Closing ? Closed : Stopped);
  output_.SendRequest(protocol_, PppCode::TerminateRequest, {}, lastRequest_);
  SetState(Stopping);
}

void PppAutomaton::OnConfigureRequest(const LCP_PACKET& packet) {
  const auto options = ParsePppOptions(packet.data);
  VERDICT verdict;
  if (!options || !CheckRequest(*options, verdict)) return;
  if (state_ == Opened) StartOver();
  if (state_ == Opened) return;

  if (AnswerRequest(packet, verdict)) {
    SetState(state_ == AckRcvd ? Opened : AckSent);
  } else if (state_ == AckSent) {
    SetState(ReqSent);
  }
}

// True when an Ack went out.
bool PppAutomaton::AnswerRequest(const LCP_PACKET& packet, const VERDICT& verdict) {
  if (!verdict.naks.View().empty()) {
    NetDebugPrint("LCP Send NACK Message\n");
    Answer(packet, PppCode::ConfigureNak, verdict.naks.View());
    return false;
  }
  if (!verdict.rejects.View().empty()) {
    Answer(packet, PppCode::ConfigureReject, verdict.rejects.View());
    return false;
  }
  NetDebugPrint("LCP Send ACK Message\n");
  return Answer(packet, PppCode::ConfigureAck, packet.data);
}

void PppAutomaton::OnConfigureAck() {
  switch (state_) {
    case ReqSent: SetState(AckRcvd); break;
    case AckSent: SetState(Opened); break;
    default: StartOver();
  }
}

void PppAutomaton::OnObjection(const LCP_PACKET& packet) {
  const auto options = ParsePppOptions(packet.data);
  if (!options) return;
  const Objection objection =
      packet.code == PppCode::ConfigureNak ? CheckNak(packet, *options) : CheckReject(*options);
  if (objection == Objection::Malformed) return;
  if (objection == Objection::Fatal) return GiveUp();

  const bool asksAgain = objection == Objection::AskAgain || state_ == Opened;
  if (asksAgain && !SendConfigureRequest()) return;
  if (state_ != AckSent) SetState(ReqSent);
}

void PppAutomaton::OnTerminateRequest(const LCP_PACKET& packet) {
  Answer(packet, PppCode::TerminateAck, packet.data);
  switch (state_) {
    case Closing: break;
    case Stopping: GoDown(Starting); break;
    case Opened: SetState(Stopping); break;
    default: SetState(ReqSent);
  }
}

void PppAutomaton::OnTerminateAck() {
  switch (state_) {
    case Closing: GoDown(Closed); break;
    case Stopping: GoDown(Stopped); break;
    case AckRcvd: SetState(ReqSent); break;
    case Opened: StartOver(); break;
    default: break;
  }
}

void PppAutomaton::StartOver() {
  if (SendConfigureRequest()) SetState(ReqSent);
}

// Finds an access concentrator, and runs PPP over the session that it grants. Frames and ticks are
// handed in, and frames come out: there is no I/O here.
#pragma once

#include "net/ppp/ppp_link.h"
#include "net/pppoe/pppoe_frame.h"

enum class PppoeState : uint8_t { Idle, PadiSent, PadrSent, Session, Terminated };

class PppoeClient {
 public:
  using Sink = std::function<EFI_STATUS(ByteView frame)>;

  // Completes `config`, which then holds the service's and the concentrator's names.
  PppoeClient(ETHERNET_ADDRESS ownMac, PPPOE_CONFIG_DATA& config, Sink sink);
  PppoeClient(const PppoeClient&) = delete;
  PppoeClient& operator=(const PppoeClient&) = delete;

  void StartDiscovery();
  // A whole Ethernet frame of either PPPoE type.
  void Receive(ByteView bytes);
  // Every half second.
  void Tick();
  void PPPOETerminate();

  PppoeState State() const { return state_; }
  bool IsDiscovering() const {
    return state_ == PppoeState::PadiSent || state_ == PppoeState::PadrSent;
  }
  PPP_LINK& Link() { return link_; }
  const ETHERNET_ADDRESS& OwnMac() const { return ownMac_; }
  const ETHERNET_ADDRESS& ServerMac() const { return serverMac_; }
  uint16_t SessionId() const { return sessionId_; }

 private:
  void PPPOE_Receive_Discovery(const PPPOE_FRAME& frame);
  void PPPOE_Receive_PADO(const PPPOE_FRAME& frame, const PPPOE_TAGS& tags);
  void PPPOE_Receive_PADS(const PPPOE_FRAME& frame, const PPPOE_TAGS& tags);
  void PPPOE_Receive_PADT(const PPPOE_FRAME& frame);
  void PPPOE_Receive_Session(const PPPOE_FRAME& frame);
  bool IsExpected(const PPPOE_FRAME& frame, std::string_view name, PppoeState state) const;
  bool AnswersOurRequest(const PPPOE_TAGS& tags) const;
  bool RecordConcentrator(const PPPOE_TAGS& tags);

  void EnterDiscoveryState(PppoeState state);
  std::string_view RequestName() const { return state_ == PppoeState::PadiSent ? "PADI" : "PADR"; }
  void SendRequest();
  void RepeatRequest();
  void PPPOE_Send_PADT(uint16_t sessionId);
  EFI_STATUS SendPpp(PppProtocol protocol, ByteView packet);
  EFI_STATUS Send(const PPPOE_FRAME& frame);
  ByteView ServiceName() const { return {config_.ServiceName, config_.ServiceNameLength}; }

  PPPOE_CONFIG_DATA& config_;
  Sink sink_;
  PPP_LINK link_;
  ETHERNET_ADDRESS ownMac_;
  ETHERNET_ADDRESS serverMac_{};
  uint16_t sessionId_ = 0;
  uint32_t hostUniq_ = 0;
  volatile PppoeState state_ = PppoeState::Idle;
};

// The Link Control Protocol. We ask for an MRU and a magic number, and never for a login.
#pragma once

#include "net/ppp/ppp_automaton.h"
#include "platform/protocols/network_update.h"

class LCP_SERVICE final : public PppAutomaton {
 public:
  LCP_SERVICE(PppOutput& output, const PPPOE_CONFIG_DATA& config);

  // PAP or CHAP, when the peer's last request named one.
  std::optional<PppProtocol> NegotiatedAuth() const { return authentication_; }

 private:
  void WriteRequest(PppData& options) const override;
  bool CheckRequest(const PppOptions& options, VERDICT& verdict) override;
  Objection CheckNak(const LCP_PACKET& packet, const PppOptions& options) override;
  Objection CheckReject(const PppOptions& options) override;
  void OnOtherCode(const LCP_PACKET& packet) override;
  void OnOpened() override;

  bool CheckOption(const PPP_OPTION& option, PppData& naks);
  void CheckAuthentication(ByteView value, PppData& naks);
  bool IsOwnMagic(ByteView value) const;
  void SuggestOtherMagic(PppData& naks) const;
  uint32_t DrawOtherMagic() const;
  void LCP_Send_Echo_Reply(const LCP_PACKET& request);

  std::optional<uint16_t> mru_;
  uint32_t magic_;  // 0 when none is negotiated
  std::optional<PppProtocol> authentication_;
};

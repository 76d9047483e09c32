// The IP Control Protocol (RFC 1332 and 1877): learns our address and the DNS servers.
#pragma once

#include "net/ppp/ppp_automaton.h"
#include "platform/protocols/network_update.h"

class IPCP_SERVICE final : public PppAutomaton {
 public:
  // The link goes down with us, since it has no other use.
  IPCP_SERVICE(PppOutput& output, PppAutomaton& lcp, const PPPOE_CONFIG_DATA& config);

  EFI_IPv4_ADDRESS IpAddress() const { return address_.value; }
  EFI_IPv4_ADDRESS PrimaryDns() const { return primaryDns_.value; }

 private:
  struct ADDRESS_OPTION {
    uint8_t type;
    std::string_view logName;
    EFI_IPv4_ADDRESS value;
    bool wanted = true;
  };

  void WriteRequest(PppData& options) const override;
  bool CheckRequest(const PppOptions& options, VERDICT& verdict) override;
  Objection CheckNak(const LCP_PACKET& packet, const PppOptions& options) override;
  Objection CheckReject(const PppOptions& options) override;
  void OnOtherCode(const LCP_PACKET& packet) override;
  void OnOpened() override;
  void GoDown(PppState state) override;

  ADDRESS_OPTION* Find(uint8_t type);
  bool AreWellFormed(const PppOptions& options);

  PppAutomaton& lcp_;
  ADDRESS_OPTION address_;
  ADDRESS_OPTION primaryDns_;
  ADDRESS_OPTION secondaryDns_;
};

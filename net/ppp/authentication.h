// Proves the user's login to the peer, with PAP (RFC 1334) or CHAP with MD5 (RFC 1994).
#pragma once

#include "net/ppp/ppp_packet.h"
#include "platform/protocols/network_update.h"

enum class LoginVerdict { None, Accepted, Refused };

// Keeps no copy of the password: it reads the configuration each time.
class Authentication {
 public:
  Authentication(PppOutput& output, const PPPOE_CONFIG_DATA& config)
      : output_(output), config_(config) {}

  void PAP_Send_Authenticate();
  LoginVerdict PPP_PAP_Interpret(const LCP_PACKET& packet) const;
  LoginVerdict PPP_CHAP_Interpret(const LCP_PACKET& packet);

 private:
  void CHAP_Send_Response(const LCP_PACKET& challenge);
  ByteView Name() const;
  ByteView Password() const;

  PppOutput& output_;
  const PPPOE_CONFIG_DATA& config_;
  std::optional<uint8_t> lastPapRequest_;
};

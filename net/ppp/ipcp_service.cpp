#include "net/ppp/ipcp_service.h"

#include <algorithm>

#include "net/debug_print.h"
#include "platform/runtime/byte_reader.h"

namespace {

enum IpcpOption : uint8_t { kIpAddress = 3, kPrimaryDns = 129, kSecondaryDns = 131 };

}  // namespace

IPCP_SERVICE::IPCP_SERVICE(PppOutput& output, PppAutomaton& lcp, const PPPOE_CONFIG_DATA& config)
    : PppAutomaton(PppProtocol::Ipcp, output),
      lcp_(lcp),
      address_{kIpAddress, "NCP_IP_ADDRESS", {}},
      primaryDns_{kPrimaryDns, "NCP_PRIMARY_DNS_ADDRESS", config.PrimaryDns},
      secondaryDns_{kSecondaryDns, "NCP_SECONDARY_DNS_ADDRESS", config.SecondaryDns} {}

void IPCP_SERVICE::WriteRequest(PppData& options) const {
  NetDebugPrint("NCP_IP_Send_Config_Req\n");
  for (const ADDRESS_OPTION* option : {&address_, &primaryDns_, &secondaryDns_}) {
    if (option->wanted) AddPppOption(options, option->type, BytesOf(option->value));
  }
}

bool IPCP_SERVICE::CheckRequest(const PppOptions& options, VERDICT& verdict) {
  NetDebugPrint("NCP_Configure_Req_Check\n");
  if (!AreWellFormed(options)) return false;
  for (const PPP_OPTION& option : options) {
    ADDRESS_OPTION* const known = Find(option.type);
    const auto value = ReadAt<EFI_IPv4_ADDRESS>(option.value, 0);
    if (known) NetDebugPrint("PPPoE %a IP = %a\n", known->logName, FormatIpv4Address(value));
    // That is the peer's own address, and a link to one peer has no need of it.
    if (known == &address_) continue;
    if (known && !value.IsZero()) {
      known->value = value;
    } else {
      verdict.rejects.Bytes(option.whole);
    }
  }
  return true;
}

PppAutomaton::Objection IPCP_SERVICE::CheckNak(const LCP_PACKET& packet,
                                               const PppOptions& options) {
  if (!AreWellFormed(options)) return Objection::Malformed;
  PppData unknown;
  for (const PPP_OPTION& option : options) {
    if (ADDRESS_OPTION* const known = Find(option.type)) {
      known->value = ReadAt<EFI_IPv4_ADDRESS>(option.value, 0);
    } else {
      unknown.Bytes(option.whole);
    }
  }
  if (unknown.View().empty()) return Objection::AskAgain;
  Answer(packet, PppCode::ConfigureReject, unknown.View());
  return Objection::Answered;
}

PppAutomaton::Objection IPCP_SERVICE::CheckReject(const PppOptions& options) {
  NetDebugPrint("NCP_IP_Configure_Reject_Check\n");
  if (!AreWellFormed(options)) return Objection::Malformed;
  for (const PPP_OPTION& option : options) {
    ADDRESS_OPTION* const known = Find(option.type);
    if (!known) continue;
    NetDebugPrint("[NCP_IP_Configure_Reject_Check] %a\n", known->logName);
    known->wanted = false;
  }
  return address_.wanted ? Objection::AskAgain : Objection::Fatal;
}

void IPCP_SERVICE::OnOtherCode(const LCP_PACKET& packet) {
  if (!IsEnding() || packet.code != PppCode::EchoReply) SendCodeReject(packet);
}

void IPCP_SERVICE::OnOpened() { NetDebugPrint("IPCP Current State = OPENED\n"); }

void IPCP_SERVICE::GoDown(PppState state) {
  SetState(state);
  lcp_.SetState(state);
}

IPCP_SERVICE::ADDRESS_OPTION* IPCP_SERVICE::Find(uint8_t type) {
  for (ADDRESS_OPTION* option : {&address_, &primaryDns_, &secondaryDns_}) {
    if (option->type == type) return option;
  }
  return nullptr;
}

bool IPCP_SERVICE::AreWellFormed(const PppOptions& options) {
  return std::ranges::all_of(options, [this](const PPP_OPTION& option) {
    return !Find(option.type) || option.value.size() == sizeof(EFI_IPv4_ADDRESS);
  });
}

#include "net/ppp/lcp_service.h"

#include <algorithm>

#include "net/debug_print.h"
#include "net/time_random.h"
#include "platform/runtime/byte_reader.h"

namespace {

enum LcpOption : uint8_t {
  kMru = 1,
  kCharacterMap = 2,
  kAuthentication = 3,
  kMagicNumber = 5,
  kProtocolCompression = 7,
  kAddressCompression = 8,
  kCheckSequences = 9,
};

// Values of the authentication option.
constexpr uint8_t kPap[] = {0xC0, 0x23};
constexpr uint8_t kChapWithMd5[] = {0xC2, 0x23, 0x05};

}  // namespace

LCP_SERVICE::LCP_SERVICE(PppOutput& output, const PPPOE_CONFIG_DATA& config)
    : PppAutomaton(PppProtocol::Lcp, output), magic_(GetTimeRandom32()) {
  if (config.MruWanted) mru_ = config.MRU != 0 ? config.MRU : kPppoeMru;
}

void LCP_SERVICE::WriteRequest(PppData& options) const {
  NetDebugPrint("LCP Send Config Req\n");
  if (mru_) AddPppOption(options, kMru, BytesOf(__builtin_bswap16(*mru_)));
  if (magic_ != 0) AddPppOption(options, kMagicNumber, BytesOf(magic_));
}

bool LCP_SERVICE::CheckRequest(const PppOptions& options, VERDICT& verdict) {
  NetDebugPrint("LCP_Configure_Req_Check\n");
  authentication_.reset();
  for (const PPP_OPTION& option : options) {
    if (!CheckOption(option, verdict.naks)) verdict.rejects.Bytes(option.whole);
  }
  return true;
}

// False for an option that we do not know, or whose value has the wrong size.
bool LCP_SERVICE::CheckOption(const PPP_OPTION& option, PppData& naks) {
  switch (option.type) {
    case kMru:
      if (option.value.size() != sizeof(uint16_t)) return false;
      Output().SetPeerMru(ByteReader(option.value).U16Be());
      return true;
    case kAuthentication:
      if (option.value.size() < sizeof(PppProtocol)) return false;
      CheckAuthentication(option.value, naks);
      return true;
    case kMagicNumber:
      if (IsOwnMagic(option.value)) SuggestOtherMagic(naks);
      return option.value.size() == sizeof(magic_);
    case kCharacterMap:
    case kProtocolCompression:
    case kAddressCompression:
    case kCheckSequences: return true;
    default: return false;
  }
}

void LCP_SERVICE::CheckAuthentication(ByteView value, PppData& naks) {
  const auto protocol = static_cast<PppProtocol>(ByteReader(value).U16Be());
  if (protocol == PppProtocol::Pap) {
    NetDebugPrint("PPP_PAP_PROTOCOL\n");
    authentication_ = protocol;
  } else if (SameBytes(value, kChapWithMd5)) {
    NetDebugPrint("PPP_CHAP_PROTOCOL\n");
    authentication_ = protocol;
  } else {
    AddPppOption(naks, kAuthentication,
                 protocol == PppProtocol::Chap ? ByteView(kChapWithMd5) : ByteView(kPap));
  }
}

PppAutomaton::Objection LCP_SERVICE::CheckNak(const LCP_PACKET& packet, const PppOptions& options) {
  PppData naks;
  for (const PPP_OPTION& option : options) {
    if (option.type == kMru && option.value.size() == sizeof(uint16_t) && mru_) {
      mru_ = std::min(ByteReader(option.value).U16Be(), kPppoeMru);
    } else if (option.type == kMagicNumber && magic_ != 0) {
      if (IsOwnMagic(option.value)) SuggestOtherMagic(naks);
      magic_ = DrawOtherMagic();
    }
  }
  if (!naks.View().empty()) Answer(packet, PppCode::ConfigureNak, naks.View());
  return Objection::AskAgain;
}

PppAutomaton::Objection LCP_SERVICE::CheckReject(const PppOptions& options) {
  for (const PPP_OPTION& option : options) {
    if (option.type == kMru) mru_.reset();
    if (option.type == kMagicNumber) magic_ = 0;
  }
  return Objection::AskAgain;
}

void LCP_SERVICE::OnOtherCode(const LCP_PACKET& packet) {
  switch (packet.code) {
    case PppCode::CodeReject: GiveUp(); break;
    case PppCode::EchoRequest:
      if (!IsEnding()) LCP_Send_Echo_Reply(packet);
      break;
    case PppCode::EchoReply:
      if (State() != PppState::Opened) SendCodeReject(packet);
      break;
    case PppCode::DiscardRequest: break;
    default: SendCodeReject(packet);
  }
}

void LCP_SERVICE::OnOpened() { NetDebugPrint("Set LCPCurrentState to OPEND\n"); }

// Meeting our own number means that the line may be looped back.
bool LCP_SERVICE::IsOwnMagic(ByteView value) const { return SameBytes(value, BytesOf(magic_)); }

void LCP_SERVICE::SuggestOtherMagic(PppData& naks) const {
  AddPppOption(naks, kMagicNumber, BytesOf(DrawOtherMagic()));
}

uint32_t LCP_SERVICE::DrawOtherMagic() const {
  uint32_t drawn = GetTimeRandom32();
  while (drawn == 0 || drawn == magic_) ++drawn;
  return drawn;
}

void LCP_SERVICE::LCP_Send_Echo_Reply(const LCP_PACKET& request) {
  if (request.data.size() < sizeof(magic_)) return;
  NetDebugPrint("LCP Send Echo Reply\n");
  PppData data;
  data.Bytes(BytesOf(magic_)).Bytes(request.data.subspan(sizeof(magic_)));
  Answer(request, PppCode::EchoReply, data.View());
}

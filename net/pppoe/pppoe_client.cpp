#include "net/pppoe/pppoe_client.h"

#include "net/debug_print.h"
#include "platform/runtime/ascii_scan.h"

namespace {

constexpr std::string_view kServiceName = "BIOS";
constexpr uint16_t kLcpRequestLength = 14;
constexpr uint32_t kMaxRepeats = 5;
constexpr ETHERNET_ADDRESS kBroadcast{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

void StoreName(uint8_t*& field, uint32_t& length, ByteView value) {
  FreePoolAndClear(field);
  Buffer copy = Buffer::Copy(value);
  length = copy.size();
  field = copy.Release();
}

// True when the field holds this value, or was still empty and now does.
bool MatchOrStoreName(uint8_t*& field, uint32_t& length, ByteView value) {
  if (length != 0) return SameBytes({field, length}, value);
  StoreName(field, length, value);
  return true;
}

void ForgetNames(PPPOE_CONFIG_DATA& config) {
  StoreName(config.ServiceName, config.ServiceNameLength, {});
  StoreName(config.ACName, config.ACNameLength, {});
  StoreName(config.ACCookie, config.ACCookieLength, {});
}

uint8_t MeasureLogin(const char* field) {
  const std::string_view text(field, PPPOE_CONFIG_DATA::kMaxLoginLength);
  return text.substr(0, text.find('\0')).size();
}

PPPOE_CONFIG_DATA& Complete(PPPOE_CONFIG_DATA& config) {
  ForgetNames(config);
  StoreName(config.ServiceName, config.ServiceNameLength, BytesOfRange(kServiceName));
  config.MRU = kPppoeMru;
  config.MruWanted = true;
  config.AccmWanted = false;
  config.LcpRequestLength = kLcpRequestLength;
  config.LoginNameLength = MeasureLogin(config.Login_Name);
  config.LoginPasswordLength = MeasureLogin(config.Login_Password);
  NetDebugPrint("ConfigPtr->Login_Name = %a\n",
                std::string_view(config.Login_Name, config.LoginNameLength));
  return config;
}

// Logs why a frame is dropped.
template <typename... Arguments>
bool Refuse(std::string_view format, const Arguments&... arguments) {
  NetDebugPrint(format, arguments...);
  return false;
}

}  // namespace

PppoeClient::PppoeClient(ETHERNET_ADDRESS ownMac, PPPOE_CONFIG_DATA& config, Sink sink)
    : config_(Complete(config)),
      sink_(std::move(sink)),
      link_([this](PppProtocol protocol, ByteView packet) { return SendPpp(protocol, packet); },
            config),
      ownMac_(ownMac) {}

void PppoeClient::StartDiscovery() { EnterDiscoveryState(PppoeState::PadiSent); }

void PppoeClient::Receive(ByteView bytes) {
  const auto frame = PPPOE_Check_Frame(bytes);
  if (!frame) return;
  LogPppoeFrame("Receive_PPPOE_Frame", *frame, bytes);
  if (frame->type == kPppoeDiscoveryType) {
    PPPOE_Receive_Discovery(*frame);
  } else {
    PPPOE_Receive_Session(*frame);
  }
}

void PppoeClient::Tick() {
  if (IsDiscovering()) {
    RepeatRequest();
  } else if (state_ == PppoeState::Session) {
    link_.Tick();
  } else {
    NetDebugPrint("PPPOE Debug Message:strange state %d\n", State());
  }
}

void PppoeClient::PPPOETerminate() {
  NetDebugPrint("PPPOETerminate\n");
  if (state_ == PppoeState::Session) PPPOE_Send_PADT(sessionId_);
  NetDebugPrint(state_ == PppoeState::Idle ? "PPPOE Current State is IDLE\n"
                                           : "PPPOEState set to IDLE\n");
  state_ = PppoeState::Idle;
  link_.Fail();
  ForgetNames(config_);
}

void PppoeClient::PPPOE_Receive_Discovery(const PPPOE_FRAME& frame) {
  NetDebugPrint("Receive Discovery Session\n");
  const auto tags = ParsePppoeTags(frame.payload, ServiceName());
  if (!tags) return;
  switch (frame.code) {
    case PppoeCode::Pado: PPPOE_Receive_PADO(frame, *tags); break;
    case PppoeCode::Pads: PPPOE_Receive_PADS(frame, *tags); break;
    case PppoeCode::Padt: PPPOE_Receive_PADT(frame); break;
    default: NetDebugPrint("PPPOE Debug Message: unkown packet code 0x%x\n", frame.code);
  }
}

void PppoeClient::PPPOE_Receive_PADO(const PPPOE_FRAME& frame, const PPPOE_TAGS& tags) {
  if (!IsExpected(frame, "PADO", PppoeState::PadiSent) || !AnswersOurRequest(tags)) return;
  NetDebugPrint("PPPOE Receive PADO\n");
  if (frame.sessionId != 0) {
    NetDebugPrint("PADO with nonzero session id\n");
  } else if (!tags.acName) {
    NetDebugPrint("ACName == NULL\n");
  } else if (!tags.offersService) {
    NetDebugPrint("CheckPassFlag = %x\n", tags.offersService);
  } else if (RecordConcentrator(tags)) {
    serverMac_ = frame.source;
    EnterDiscoveryState(PppoeState::PadrSent);
  }
}

void PppoeClient::PPPOE_Receive_PADS(const PPPOE_FRAME& frame, const PPPOE_TAGS& tags) {
  if (!IsExpected(frame, "PADS", PppoeState::PadrSent) || !AnswersOurRequest(tags)) return;
  NetDebugPrint("PPPOE Receive PADS\n");
  if (!tags.serviceName) return;
  NetDebugPrint("ServiceName = %a\n", AsAscii(*tags.serviceName));
  if (!ServiceName().empty() && !SameBytes(*tags.serviceName, ServiceName())) {
    PPPOE_Send_PADT(frame.sessionId);
    return PPPOETerminate();
  }
  sessionId_ = frame.sessionId;
  state_ = PppoeState::Session;
  link_.Attach();
}

void PppoeClient::PPPOE_Receive_PADT(const PPPOE_FRAME& frame) {
  if (!IsExpected(frame, "PADT", PppoeState::Session)) return;
  NetDebugPrint(frame.sessionId == 0 ? "PADT with 0 session id\n" : "PPPOEReceivePADT\n");
  if (frame.sessionId == 0 || frame.sessionId != sessionId_) return;
  state_ = PppoeState::Terminated;
  link_.Fail();
}

void PppoeClient::PPPOE_Receive_Session(const PPPOE_FRAME& frame) {
  NetDebugPrint("Receive Session Phase\n");
  if (frame.code != PppoeCode::Session) {
    NetDebugPrint("Session stage packet with non-0 code\n");
  } else if (frame.sessionId != sessionId_) {
    NetDebugPrint("Session id is no match\n");
  } else if (frame.destination != ownMac_) {
    NetDebugPrint("Packet is not directly for us\n");
  } else if (IsExpected(frame, "Session", PppoeState::Session)) {
    link_.PPP_Interpret(frame.payload);
  }
}

// After the offer, only the concentrator that made it is heard.
bool PppoeClient::IsExpected(const PPPOE_FRAME& frame, std::string_view name,
                             PppoeState state) const {
  if (frame.destination == kBroadcast) return Refuse("%a Destion is broadcast address\n", name);
  if (state_ != state) return Refuse("State Error: %d\n", State());
  if (state != PppoeState::PadiSent && frame.source != serverMac_) {
    return Refuse("Packet not from expected server\n");
  }
  return true;
}

// Of the Host-Uniq only the first byte counts.
bool PppoeClient::AnswersOurRequest(const PPPOE_TAGS& tags) const {
  if (!tags.hostUniq) return Refuse("HaveHostUniq = 0\n");
  if (tags.hostUniq->size() != sizeof(hostUniq_)) {
    return Refuse("Host-Uniq tag has wrong length: %d\n", tags.hostUniq->size());
  }
  if (tags.hostUniq->front() != static_cast<uint8_t>(hostUniq_)) {
    return Refuse("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", tags.hostUniq->front(),
                  hostUniq_);
  }
  return tags.error.empty() || Refuse("ErrorType: %a\n", tags.error);
}

bool PppoeClient::RecordConcentrator(const PPPOE_TAGS& tags) {
  if (!MatchOrStoreName(config_.ACName, config_.ACNameLength, *tags.acName)) {
    return Refuse("AC Name different with earlier record\n");
  }
  return MatchOrStoreName(config_.ACCookie, config_.ACCookieLength,
                          tags.acCookie.value_or(ByteView())) ||
         Refuse("AC Cookie different with earlier record\n");
}

// Only progress restarts the count, or a concentrator that keeps refusing would hold us for ever.
void PppoeClient::EnterDiscoveryState(PppoeState state) {
  state_ = state;
  config_.SendCount = 0;
  SendRequest();
}

void PppoeClient::SendRequest() {
  NetDebugPrint("PPPOE %a\n", RequestName());
  ++hostUniq_;
  PppoeTagList tags;
  AddPppoeTag(tags, PppoeTag::ServiceName, ServiceName());
  AddPppoeTag(tags, PppoeTag::HostUniq, BytesOf(hostUniq_));
  if (state_ == PppoeState::PadiSent) {
    Send({kBroadcast, ownMac_, kPppoeDiscoveryType, PppoeCode::Padi, 0, tags.View()});
    return;
  }
  if (config_.ACCookieLength != 0) {
    AddPppoeTag(tags, PppoeTag::AcCookie, {config_.ACCookie, config_.ACCookieLength});
  }
  Send({serverMac_, ownMac_, kPppoeDiscoveryType, PppoeCode::Padr, 0, tags.View()});
}

void PppoeClient::RepeatRequest() {
  NetDebugPrint("PPPOE Debug Message:Timing State %a\n", RequestName());
  if (config_.SendCount >= kMaxRepeats) {
    NetDebugPrint("PPPOE Debug Message:%a retries exceeded\n", RequestName());
    return PPPOETerminate();
  }
  NetDebugPrint("PPPOE Debug Message:sending %a\n", RequestName());
  ++config_.SendCount;
  SendRequest();
}

void PppoeClient::PPPOE_Send_PADT(uint16_t sessionId) {
  NetDebugPrint("PPPOE PADT\n");
  Send({serverMac_, ownMac_, kPppoeDiscoveryType, PppoeCode::Padt, sessionId, {}});
}

EFI_STATUS PppoeClient::SendPpp(PppProtocol protocol, ByteView packet) {
  PacketWriter<sizeof(protocol) + kPppoeMru> payload;
  payload.U16Be(static_cast<uint16_t>(protocol)).Bytes(packet);
  return Send(
      {serverMac_, ownMac_, kPppoeSessionType, PppoeCode::Session, sessionId_, payload.View()});
}

EFI_STATUS PppoeClient::Send(const PPPOE_FRAME& frame) {
  const EthernetFrame bytes = BuildPppoeFrame(frame);
  LogPppoeFrame("PPPOE_Send_Frame", frame, bytes.View());
  return sink_(bytes.View());
}

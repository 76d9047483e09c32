#include "net/ppp/authentication.h"

#include "net/debug_print.h"
#include "net/ppp/md5.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr PppCode kPapRequest{1};
constexpr PppCode kPapAck{2};
constexpr PppCode kPapNak{3};

constexpr PppCode kChapChallenge{1};
constexpr PppCode kChapResponse{2};
constexpr PppCode kChapSuccess{3};
constexpr PppCode kChapFailure{4};

}  // namespace

void Authentication::PAP_Send_Authenticate() {
  NetDebugPrint("PAP Send Authentication\n");
  PppData data;
  data.U8(Name().size()).Bytes(Name()).U8(Password().size()).Bytes(Password());
  output_.SendRequest(PppProtocol::Pap, kPapRequest, data.View(), lastPapRequest_);
}

LoginVerdict Authentication::PPP_PAP_Interpret(const LCP_PACKET& packet) const {
  NetDebugPrint("PPP_PAP_Interpret\n");
  if (packet.identifier != lastPapRequest_) return LoginVerdict::None;
  if (packet.code == kPapAck) return LoginVerdict::Accepted;
  return packet.code == kPapNak ? LoginVerdict::Refused : LoginVerdict::None;
}

LoginVerdict Authentication::PPP_CHAP_Interpret(const LCP_PACKET& packet) {
  NetDebugPrint("PPP_CHAP_Interpret\n");
  if (packet.code == kChapChallenge) CHAP_Send_Response(packet);
  if (packet.code == kChapSuccess) return LoginVerdict::Accepted;
  return packet.code == kChapFailure ? LoginVerdict::Refused : LoginVerdict::None;
}

void Authentication::CHAP_Send_Response(const LCP_PACKET& challenge) {
  ByteReader in(challenge.data);
  const ByteView value = in.Bytes(in.U8());
  if (!in.Ok()) return;

  PppData hashed;
  hashed.U8(challenge.identifier).Bytes(Password()).Bytes(value);
  const MD5_DIGEST digest = Md5Hash(hashed.View());
  PppData data;
  data.U8(digest.size()).Bytes(digest).Bytes(Name());
  output_.Send(PppProtocol::Chap, kChapResponse, challenge.identifier, data.View());
}

ByteView Authentication::Name() const {
  return BytesOf(config_.Login_Name).first(config_.LoginNameLength);
}

ByteView Authentication::Password() const {
  return BytesOf(config_.Login_Password).first(config_.LoginPasswordLength);
}

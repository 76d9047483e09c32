#include "net/dns/dns_message.h"

#include <algorithm>

#include "net/debug_print.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr uint16_t kIsResponse = 0x8000;
constexpr uint16_t kRecursionDesired = 0x0100;
constexpr uint16_t kRecursionAvailable = 0x0080;
constexpr uint16_t kTypeAddress = 1;
constexpr uint16_t kClassInternet = 1;
constexpr uint16_t kOneQuestion = 1;
constexpr uint8_t kNamePointer = 0xC0;
constexpr size_t kMaxLabelLength = 30;

struct DNS_HEADER {
  uint16_t id, flags, questions, answers, authorities, additionals;
};

DNS_HEADER ReadHeader(ByteReader& in) {
  return {in.U16Be(), in.U16Be(), in.U16Be(), in.U16Be(), in.U16Be(), in.U16Be()};
}

// A name is labels up to an empty one, or up to a pointer to its remainder.
void SkipName(ByteReader& in) {
  while (const uint8_t length = in.U8()) {
    if (length >= kNamePointer) return in.Skip(1);
    in.Skip(length);
  }
}

bool ReadsAsInternetAddress(ByteReader& in) {
  const uint16_t type = in.U16Be();
  return in.U16Be() == kClassInternet && type == kTypeAddress;
}

std::nullopt_t Refuse(std::string_view reason) {
  NetDebugPrint(reason);
  return std::nullopt;
}

std::optional<EFI_IPv4_ADDRESS> FindAddress(ByteReader& in, uint16_t records) {
  for (; records > 0; --records) {
    SkipName(in);
    const bool isAddress = ReadsAsInternetAddress(in);
    in.Skip(sizeof(uint32_t));  // the time to live
    const ByteView data = in.Bytes(in.U16Be());
    if (!in.Ok()) break;
    NetDebugPrint("AnswerLen = %d\n", data.size());
    if (isAddress && data.size() == sizeof(EFI_IPv4_ADDRESS)) {
      return ReadAt<EFI_IPv4_ADDRESS>(data, 0);
    }
  }
  return Refuse("no IP answer!\n");
}

}  // namespace

std::optional<DnsQuery> BuildDnsQuery(uint16_t id, std::string_view hostName) {
  DnsQuery query;
  query.U16Be(id).U16Be(kRecursionDesired).U16Be(kOneQuestion).U16Be(0).U16Be(0).U16Be(0);
  do {
    const std::string_view label = hostName.substr(0, hostName.find('.'));
    if (label.empty() || label.size() > kMaxLabelLength) return std::nullopt;
    query.U8(label.size()).Bytes(BytesOfRange(label));
    hostName.remove_prefix(std::min(label.size() + 1, hostName.size()));
  } while (!hostName.empty());
  query.U8(0).U16Be(kTypeAddress).U16Be(kClassInternet);
  if (!query.Ok()) return std::nullopt;
  return query;
}

std::optional<EFI_IPv4_ADDRESS> DNSCheckAnswer(const DnsQuery& query, ByteView answer) {
  ByteReader asked(query.View());
  const DNS_HEADER sent = ReadHeader(asked);
  const ByteView name = asked.Bytes(asked.Remaining() - 2 * sizeof(uint16_t));

  ByteReader in(answer);
  const DNS_HEADER header = ReadHeader(in);
  if (!in.Ok() || header.id != sent.id) return Refuse("Transaction ID wrong!\n");
  if (!(header.flags & kIsResponse) || !(header.flags & kRecursionAvailable)) {
    return Refuse("Query error: not standard query!\n");
  }
  if (header.questions != sent.questions) return Refuse("question count wrong!\n");
  if (!SameBytes(in.Bytes(name.size()), name)) return Refuse("question query wrong!\n");
  if (!ReadsAsInternetAddress(in)) return Refuse("Not Type A,Class IN!\n");
  return FindAddress(in, header.answers);
}

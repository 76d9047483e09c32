/*
 * Turns a firmware HTTP message into the text of a GET request, and a stream of bytes back into a
 * message. The reader takes the status line, the fields and the body strictly in that order, since
 * each stage starts where the last one stopped. The stages share one status: once it is an error
 * they run on without effect, which spares them checks of their own. The body goes straight into
 * the caller's memory, and the header table is built only after everything else has succeeded.
 */
#include "board/network/http_messages.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/runtime/ascii_print.h"
#include "platform/runtime/ascii_scan.h"

namespace board {
namespace {

// These two bound the memory that a server's header can take up.
constexpr size_t kMaxLineLength = 8192;
constexpr size_t kMaxHeaders = 100;
constexpr std::string_view kBlanks = " \t";

struct FIELD {
  std::string name;
  std::string value;
};

bool IsSameWord(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

// A path comes from the server's index, and must not be able to end the request's line.
std::string EscapePath(std::string_view path) {
  std::string escaped;
  // Unsigned, so that bytes above 127 are escaped as well: "/a b" becomes "/a%20b". A percent sign
  // passes unchanged, so a path that is already escaped is not escaped twice.
  for (const uint8_t c : path) escaped += AsciiPrint(c > ' ' && c <= '~' ? "%c" : "%%%02X", c);
  return escaped;
}

EFI_HTTP_STATUS_CODE ToStatusCode(uint64_t number) {
  switch (number) {
    case 200: return HTTP_STATUS_200_OK;
    case 202: return HTTP_STATUS_202_ACCEPTED;
    case 404: return HTTP_STATUS_404_NOT_FOUND;
    default: return HTTP_STATUS_UNSUPPORTED_STATUS;
  }
}

// The table, and after it the texts that it points to.
EFI_STATUS HandOverHeaders(const std::vector<FIELD>& fields, EFI_HTTP_MESSAGE& response) {
  size_t offset = fields.size() * sizeof(EFI_HTTP_HEADER);
  size_t size = offset;
  // Two more bytes for the terminating nulls: "ETag" with the value "x" takes 7.
  for (const auto& [name, value] : fields) size += name.size() + value.size() + 2;
  Buffer block = Buffer::Allocate(size);
  if (!block) return EFI_OUT_OF_RESOURCES;

  const auto store = [&](const std::string& text) {
    const ByteSpan place = block.Span().subspan(offset);
    // The byte skipped after each text is its null, so the block has to start out as zeros.
    offset += CopyBytes(place, BytesOfRange(text)) + 1;
    return reinterpret_cast<const char*>(place.data());
  };
  std::ranges::transform(fields, block.As<EFI_HTTP_HEADER>().begin(), [&](const FIELD& field) {
    return EFI_HTTP_HEADER{store(field.name), store(field.value)};
  });
  response.HeaderCount = fields.size();
  // The table and its texts are one allocation, which now belongs to the caller and is freed
  // through this pointer.
  response.Headers = reinterpret_cast<EFI_HTTP_HEADER*>(block.Release());
  return EFI_SUCCESS;
}

// The first failure is kept, and after it every read yields nothing.
class ResponseReader {
 public:
  ResponseReader(const ByteSource& source, ByteSpan room, DOWNLOAD_PROGRESS_PROTOCOL& progress)
      : source_(source), room_(room), progress_(progress) {}

  EFI_STATUS Read(EFI_HTTP_MESSAGE& response) {
    response.Data.Response->StatusCode = ReadStatusLine();
    ReadFields();
    ReadBody();
    response.BodyLength = bodyLength_;
    return Ok() ? HandOverHeaders(fields_, response) : status_;
  }

 private:
  bool Ok() const { return !IsError(status_); }
  void Require(bool condition, EFI_STATUS failure = EFI_PROTOCOL_ERROR) {
    if (!condition && Ok()) status_ = failure;
  }

  // Returns at least one byte, often fewer than asked for, and nothing only after a failure. The
  // source is asked again only when its last bytes are used up, as the next call invalidates them.
  ByteView Take(size_t most) {
    while (Ok() && pending_.empty()) status_ = source_(pending_);
    if (!Ok()) return {};
    const ByteView taken = pending_.first(std::min(most, pending_.size()));
    pending_ = pending_.subspan(taken.size());
    return taken;
  }

  // Without its end, and without blanks before that.
  std::string ReadLine() {
    std::string line;
    // Goes byte by byte, so that what follows the line stays pending for the body.
    while (Ok() && !line.ends_with('\n')) {
      line += AsAscii(Take(1));
      Require(line.size() <= kMaxLineLength);
    }
    // For a blank line the search yields npos, and adding 1 makes that 0. A failure empties the
    // line as well, which ends the loop in ReadFields.
    line.resize(Ok() ? line.find_last_not_of(" \t\r\n") + 1 : 0);
    return line;
  }

  EFI_HTTP_STATUS_CODE ReadStatusLine() {
    const std::string line = ReadLine();
    std::string_view rest = line;
    Require(TakePrefix(rest, "HTTP/1.1 ") || TakePrefix(rest, "HTTP/1.0 "));
    return ToStatusCode(TakeDecimal(rest).value_or(0));
  }

  void ReadFields() {
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) {
      const size_t colon = line.find(':');
      Require(colon != line.npos && fields_.size() < kMaxHeaders);
      // Without a colon, npos + 1 wraps to 0 and the whole line is taken. That is harmless, as the
      // failure is already recorded and the fields are never handed over.
      const std::string_view value = SkipAny(std::string_view(line).substr(colon + 1), kBlanks);
      fields_.push_back({line.substr(0, colon), std::string(value)});
    }
  }

  // The first of several equal names wins. A missing field looks like an empty one.
  std::string_view FindField(std::string_view name) const {
    for (const FIELD& field : fields_) {
      if (IsSameWord(field.name, name)) return field.value;
    }
    return {};
  }

  void ReadBody() {
    if (IsSameWord(FindField("Transfer-Encoding"), "chunked")) return ReadChunks();
    std::string_view text = FindField("Content-Length");
    const auto length = TakeDecimal(text);
    // The number must fill the field: "12x" leaves "x" and fails, as does a missing length.
    Require(length && text.empty());
    progress_.Total = length.value_or(0);
    Append(length.value_or(0));
  }

  void ReadChunks() {
    while (Ok()) {
      const std::string line = ReadLine();
      uint64_t size = 0;
      // Hexadecimal, and it stops at the first other character: "1a;note" is 26. On a bad or
      // oversized number the size stays 0, so the next line returns with the failure recorded.
      Require(std::from_chars(line.data(), line.data() + line.size(), size, 16).ec == std::errc());
      if (size == 0) return;
      Append(size);
      // Each chunk's data is followed by a line end, which must be gone before the next size is
      // read.
      Require(ReadLine().empty());
    }
  }

  void Append(uint64_t size) {
    // Compares with the room that is left, because adding a huge size to bodyLength_ could wrap
    // and pass.
    Require(size <= room_.size() - bodyLength_, EFI_BUFFER_TOO_SMALL);
    while (Ok() && size != 0) {
      const size_t copied = CopyBytes(room_.subspan(bodyLength_), Take(size));
      size -= copied;
      bodyLength_ += copied;
      progress_.Received = bodyLength_;
    }
  }

  // Held by reference, so the source must outlive the reader.
  const ByteSource& source_;
  ByteSpan room_;
  DOWNLOAD_PROGRESS_PROTOCOL& progress_;
  EFI_STATUS status_ = EFI_SUCCESS;
  ByteView pending_;
  std::vector<FIELD> fields_;
  size_t bodyLength_ = 0;
};

}  // namespace

std::optional<HTTPS_REQUEST> FormatRequest(const EFI_HTTP_MESSAGE& message) {
  const std::u16string_view wideUrl = message.Data.Request->Url;
  const std::string url(wideUrl.begin(), wideUrl.end());
  std::string_view rest = url;
  if (message.Data.Request->Method != HttpMethodGet || !TakePrefix(rest, "https://")) return {};
  const size_t slash = rest.find('/');
  // Needs both a host and a path: "host/index" splits at 4, while "host" and "/index" yield
  // nothing.
  if (slash == 0 || slash == rest.npos) return std::nullopt;

  std::string text = "GET " + EscapePath(rest.substr(slash)) + " HTTP/1.1\r\n";
  std::optional<EFI_IPv4_ADDRESS> server;
  for (const auto& [name, value] : std::span(message.Headers, message.HeaderCount)) {
    // This header only carries the address to connect to and is not sent. The others go out as
    // given, and no Host line is added, so the caller has to supply it.
    if (IsSameWord(name, kHostIpHeader)) {
      server = ParseIpv4Address(value);
    } else if (!IsSameWord(name, "Accept-Encoding")) {  // callers get plain bytes
      text += AsciiPrint("%a: %a\r\n", name, value);
    }
  }
  if (!server) return std::nullopt;
  return HTTPS_REQUEST{std::string(rest.substr(0, slash)), *server, text + "\r\n"};
}

EFI_STATUS ReadResponse(const ByteSource& source, EFI_HTTP_MESSAGE& response,
                        DOWNLOAD_PROGRESS_PROTOCOL& progress) {
  // BodyLength goes in as the size of the caller's memory and comes back as the number of bytes
  // received, even after a failure.
  const ByteSpan room(static_cast<uint8_t*>(response.Body), response.BodyLength);
  return ResponseReader(source, room, progress).Read(response);
}

}  // namespace board

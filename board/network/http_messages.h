// HTTP/1.1 on the wire (RFC 9112), apart from the connection that carries it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/protocols/https_client.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/network.h"

namespace board {

struct HTTPS_REQUEST {
  std::string hostName;
  EFI_IPv4_ADDRESS server;
  std::string text;
};

// Nothing unless it is a GET of an "https://" URL with the server's address among its headers.
std::optional<HTTPS_REQUEST> FormatRequest(const EFI_HTTP_MESSAGE& message);

// Yields the next bytes of a stream; they stay valid until the next call.
using ByteSource = std::function<EFI_STATUS(ByteView& bytes)>;

// Fills `response` as HTTPS_CLIENT_PROTOCOL describes. The body must have a length or come in
// chunks: one that just ends cannot be told from one that was cut.
EFI_STATUS ReadResponse(const ByteSource& source, EFI_HTTP_MESSAGE& response,
                        DOWNLOAD_PROGRESS_PROTOCOL& progress);

}  // namespace board

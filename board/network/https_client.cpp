#include "board/network/https_client.h"

#include "board/debug_log.h"
#include "board/network/http_messages.h"
#include "board/network/tls_stream.h"
#include "board/options.h"

namespace board {
namespace {

constexpr uint16_t kHttpsPort = 443;
// Under QEMU the host's TLS engine refuses a good certificate in about one handshake of twenty:
// it resets the connection after the server's certificate, with no alert, more often when the
// certificate was made in the same second. Every attempt checks it in full, so a bad one fails
// them all.
constexpr int kHandshakeAttempts = 5;

DOWNLOAD_PROGRESS_PROTOCOL gProgress;

EFI_STATUS Exchange(const HTTPS_REQUEST& request, EFI_HTTP_MESSAGE& response) {
  const std::string authority = ReadConfigFile("opt/zelt/update-authority");
  if (authority.empty()) return EFI_SECURITY_VIOLATION;
  if (!GetIpSettings()) return EFI_NO_MAPPING;

  TcpStream tcp;
  TlsStream tls(tcp);
  EFI_STATUS status = tcp.Connect(*GetIpSettings(), request.server, kHttpsPort);
  if (!IsError(status)) status = tls.Open(request.hostName, BytesOfRange(authority));
  if (!IsError(status)) status = tls.Write(BytesOfRange(request.text));
  if (IsError(status)) return status;
  return ReadResponse([&tls](ByteView& bytes) { return tls.Read(bytes); }, response, gProgress);
}

EFI_STATUS SendReceive(HTTPS_CLIENT_PROTOCOL*, const EFI_HTTP_MESSAGE* message,
                       EFI_HTTP_MESSAGE* response) {
  const auto request = FormatRequest(*message);
  if (!request) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = EFI_SECURITY_VIOLATION;
  for (int i = 0; i < kHandshakeAttempts && status == EFI_SECURITY_VIOLATION; ++i) {
    status = Exchange(*request, *response);
  }
  Log("board: https exchange with %a: %r", request->hostName, status);
  // Or the next transfer would seem to begin where this one ended.
  gProgress.Total = 0;
  gProgress.Received = 0;
  return status;
}

HTTPS_CLIENT_PROTOCOL gClient{SendReceive};

}  // namespace

EFI_STATUS StartHttpsClient() {
  const EFI_STATUS status = InstallProtocol(&gProgress);
  return IsError(status) ? status : InstallProtocol(&gClient);
}

}  // namespace board

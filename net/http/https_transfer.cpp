#include "net/http/https_transfer.h"

#include <vector>

#include "engine/base/text.h"
#include "net/addresses.h"
#include "net/debug_print.h"
#include "platform/protocols/https_client.h"

namespace {

constexpr std::string_view kScheme = "https://";
constexpr size_t kMaxPathLength = 127;
constexpr size_t kMaxUrlLength = 199;
constexpr size_t kMaxBodySize = 16 << 20;

EFI_STATUS ToStatus(EFI_HTTP_STATUS_CODE code) {
  switch (code) {
    case HTTP_STATUS_200_OK:
    case HTTP_STATUS_202_ACCEPTED: return EFI_SUCCESS;
    case HTTP_STATUS_404_NOT_FOUND: return EFI_NOT_FOUND;
    default: return EFI_INVALID_PARAMETER;
  }
}

EFI_STATUS Exchange(HTTPS_CLIENT_PROTOCOL& client, const EFI_HTTP_MESSAGE& request, Buffer& body) {
  Buffer room = Buffer::Allocate(kMaxBodySize);
  if (!room) return EFI_OUT_OF_RESOURCES;
  EFI_HTTP_RESPONSE_DATA answer{};
  EFI_HTTP_MESSAGE response{
      .Data = {.Response = &answer}, .BodyLength = room.size(), .Body = room.data()};

  const EFI_STATUS status = client.SendReceive(&client, &request, &response);
  const PoolPtr<EFI_HTTP_HEADER> headers(response.Headers);
  NetDebugPrint("SendReceive() - %r\n", status);
  if (IsError(status)) return status;
  for (const EFI_HTTP_HEADER& header : std::span(response.Headers, response.HeaderCount)) {
    NetDebugPrint("%a:%a\n", header.FieldName, header.FieldValue);
  }

  NetDebugPrint("BodyLength=%d \n", response.BodyLength);
  if (response.BodyLength > room.size()) return EFI_BUFFER_TOO_SMALL;
  body = Buffer::Copy(room.View().first(response.BodyLength));
  if (body.size() != response.BodyLength) return EFI_OUT_OF_RESOURCES;
  NetDebugPrint("CopyData to buffer \n");
  return ToStatus(answer.StatusCode);
}

EFI_STATUS HttpsSendRequest(const std::u16string& url, const std::string& hostIp,
                            const std::string& host, bool acceptEncoding, Buffer& body) {
  auto* client = LocateProtocol<HTTPS_CLIENT_PROTOCOL>();
  if (!client) return EFI_NOT_FOUND;

  std::vector<EFI_HTTP_HEADER> headers{{kHostIpHeader, hostIp.c_str()}, {"Accept", "*/*"}};
  if (acceptEncoding) headers.push_back({"Accept-Encoding", "gzip, deflate"});
  headers.push_back({"Connection", "Keep-Alive"});
  headers.push_back({"Host", host.c_str()});
  NetDebugPrint("Url:%s\nDomainName:%a\nHostIP:%a\n", url, host, hostIp);

  EFI_HTTP_REQUEST_DATA get{HttpMethodGet, url.c_str()};
  return Exchange(*client, {{.Request = &get}, headers.size(), headers.data()}, body);
}

}  // namespace

EFI_STATUS HttpsGet(std::string_view host, std::string_view path, bool acceptEncoding,
                    Buffer& body) {
  body = {};
  if (path.size() > kMaxPathLength || kScheme.size() + host.size() + path.size() > kMaxUrlLength) {
    return EFI_INVALID_PARAMETER;
  }
  const std::u16string url = AsciiToWide(std::string(kScheme).append(host).append(path));
  const std::string hostIp = FormatIpv4Address(gNetResolvedAddress);
  NetDebugPrint("RqeustUrl: %s\n", url);
  NetDebugPrint("HostIp = %a\n", hostIp);

  const EFI_STATUS status = HttpsSendRequest(url, hostIp, std::string(host), acceptEncoding, body);
  NetDebugPrint("HttpsGet end, Status = %r\n", status);
  return status;
}

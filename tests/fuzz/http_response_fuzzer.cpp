// What the update server sends to the board's HTTPS client, in pieces of a few bytes.
#include "board/network/http_messages.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PoolWatch watch;
  ByteView rest(data, size);
  const auto source = [&rest](ByteView& bytes) {
    bytes = rest.first(std::min<size_t>(rest.size(), 7));
    rest = rest.subspan(bytes.size());
    return bytes.empty() ? EFI_END_OF_FILE : EFI_SUCCESS;
  };
  sim::Bytes body(64);
  EFI_HTTP_RESPONSE_DATA answer{};
  EFI_HTTP_MESSAGE response{{.Response = &answer}, 0, nullptr, body.size(), body.data()};
  DOWNLOAD_PROGRESS_PROTOCOL progress{};
  board::ReadResponse(source, response, progress);
  FreePoolAndClear(response.Headers);
  return 0;
}

// The update index, as the server sends it.
#include "net/http/update_index.h"
#include "platform/runtime/ascii_scan.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PoolWatch watch;
  const std::vector<IDX_RECORD> records = AnalyzeIdx(AsAscii({data, size}));
  if (!records.empty() && records.front().Name.empty()) std::abort();
  return 0;
}

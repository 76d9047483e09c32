// What a DNS server sends in answer to our query for "a.bc".
#include "net/dns/dns_message.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PoolWatch watch;
  DNSCheckAnswer(*BuildDnsQuery(0x1234, "a.bc"), {data, size});
  return 0;
}

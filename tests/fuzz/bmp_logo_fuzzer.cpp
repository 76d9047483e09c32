#include "post/logo/image_decoders.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PoolWatch watch;
  BLT_IMAGE blt;
  ConvertBmpToBlt({data, size}, blt);
  return 0;
}

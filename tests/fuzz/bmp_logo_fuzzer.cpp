#include "post/logo/image_decoders.h"
#include "tests/sim/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::Machine::Lasting();
  BLT_IMAGE blt;
  ConvertBmpToBlt({data, size}, blt);
  return 0;
}

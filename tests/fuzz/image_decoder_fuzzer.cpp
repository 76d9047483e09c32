#include "platform/gfx/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small PNG may rightly stand for a huge bitmap, which would only slow the search down.
  constexpr uint32_t kMaxSide = 1024;
  SkMemoryStream stream({data, size});
  DecodeImage(stream, kMaxSide);
  return 0;
}

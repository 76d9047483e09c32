// The input is a defaults store. Whatever is found in it must lie inside it.
#include <cstdlib>

#include "engine/values/nvar_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<ByteView> value = GetNvarVariable({data, size}, u"Setup", EFI_GUID{});
  if (value && (value->data() < data || value->size() > size - (value->data() - data)))
    std::abort();
  return 0;
}

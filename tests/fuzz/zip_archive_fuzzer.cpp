// The downloaded archive. Its stream is also given to zlib: what that unpacks, we must unpack
// alike.
#include <zlib.h>

#include "net/zip/inflate.h"
#include "net/zip/unzip.h"
#include "tests/sim/machine.h"

namespace {

constexpr size_t kSeedHeaderSize = 31;
constexpr size_t kOutputSize = 1 << 14;

void CompareWithZlib(ByteView stream) {
  sim::Bytes ours(kOutputSize), theirs(kOutputSize);
  size_t written = ours.size(), read = stream.size();
  const InflateResult result = InflateRaw(ours.data(), written, stream.data(), read);

  z_stream zlib{.next_in = const_cast<uint8_t*>(stream.data()),
                .avail_in = static_cast<uInt>(stream.size()),
                .next_out = theirs.data(),
                .avail_out = kOutputSize};
  inflateInit2(&zlib, -MAX_WBITS);
  if (inflate(&zlib, Z_FINISH) == Z_STREAM_END &&
      (result != InflateResult::Success || read != zlib.total_in || ours != theirs)) {
    std::abort();
  }
  inflateEnd(&zlib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::Machine::Lasting();
  const ByteView archive(data, size);
  Buffer rom;
  std::u16string name;
  UnzipRom(archive, rom, name);
  if (name.find_first_of(u"/\\") != name.npos) std::abort();
  if (size > kSeedHeaderSize) CompareWithZlib(archive.subspan(kSeedHeaderSize));
  return 0;
}

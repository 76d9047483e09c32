// The downloaded archive. Its stream is also given to zlib: what that unpacks, we must unpack
// alike.
#include "net/zip/inflate.h"
#include "net/zip/unzip.h"
#include "tests/fuzz/pool_watch.h"
#include "tests/net/reference_inflate.h"

namespace {

constexpr size_t kSeedHeaderSize = 31;
constexpr size_t kOutputSize = 1 << 14;

// The check runs one way: a stream that zlib rejects is not judged, but one that it accepts must
// succeed here too, use up as many bytes and give the same output. The buffers are compared whole,
// so a stray byte after the end of the output shows as well.
void CompareWithZlib(ByteView stream) {
  sim::Bytes ours(kOutputSize), theirs(kOutputSize);
  size_t written = ours.size(), read = stream.size();
  const InflateResult result = InflateRaw(ours.data(), written, stream.data(), read);
  const auto readByZlib = InflateWithZlib(stream, theirs);
  if (readByZlib && (result != InflateResult::Success || read != readByZlib || ours != theirs)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PoolWatch watch;
  const ByteView archive(data, size);
  // Declared after the watch, so both are destroyed before it counts the blocks.
  Buffer rom;
  std::u16string name;
  UnzipRom(archive, rom, name);
  if (name.find_first_of(u"/\\") != name.npos) std::abort();
  if (size > kSeedHeaderSize) CompareWithZlib(archive.subspan(kSeedHeaderSize));
  return 0;
}

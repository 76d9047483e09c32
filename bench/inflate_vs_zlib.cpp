// The time that our DEFLATE decoder takes for a 16 MB firmware image, over zlib's.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "net/zip/inflate.h"
#include "tests/net/host_archives.h"
#include "tests/net/reference_inflate.h"

namespace {

constexpr size_t kImageSize = 16 << 20;
constexpr size_t kStreamOffset = 30 + sizeof("BOARD.CAP") - 1;
constexpr int kRounds = 7;

void InflateOurs(ByteView stream, ByteSpan output) {
  size_t written = output.size(), read = stream.size();
  InflateRaw(output.data(), written, stream.data(), read);
}

double BestTime(auto decode, ByteView stream, const sim::Bytes& image) {
  std::clock_t best = std::numeric_limits<std::clock_t>::max();
  for (int round = 0; round < kRounds; ++round) {
    sim::Bytes output(image.size());
    const std::clock_t start = std::clock();
    decode(stream, output);
    best = std::min(best, std::clock() - start);
    if (output != image) std::abort();
  }
  return static_cast<double>(best);
}

}  // namespace

int main() {
  const sim::Bytes image = MakeFirmwareLikeImage(kImageSize);
  const sim::Bytes archive = MakeArchive("zip -qX out.zip BOARD.CAP", image);
  const ByteView stream = ByteView(archive).subspan(kStreamOffset);
  std::printf("inflate_vs_zlib %.2f\n",
              BestTime(InflateOurs, stream, image) / BestTime(InflateWithZlib, stream, image));
}

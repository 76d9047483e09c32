#include "tests/sim/devices/frame.h"

#include <algorithm>

#include "tests/sim/bytes.h"

namespace sim {
namespace {

uint32_t BigEndian(size_t value) { return __builtin_bswap32(static_cast<uint32_t>(value)); }

uint32_t Adler32(ByteView data) {
  constexpr uint32_t kModulus = 65521;
  uint32_t low = 1;
  uint32_t high = 0;
  for (const uint8_t byte : data) {
    low = (low + byte) % kModulus;
    high = (high + low) % kModulus;
  }
  return high << 16 | low;
}

// A zlib stream of stored blocks. The driver's zlib only inflates, and these files are not kept.
Bytes StoreInZlibStream(ByteView data) {
  Bytes stream = {0x78, 0x01};
  for (ByteView rest = data; !rest.empty();) {
    const auto size = static_cast<uint16_t>(std::min<size_t>(rest.size(), UINT16_MAX));
    const bool isLast = size == rest.size();
    Append(stream, Pack(isLast, size, static_cast<uint16_t>(~size), rest.first(size)));
    rest = rest.subspan(size);
  }
  return Pack(stream, BigEndian(Adler32(data)));
}

Bytes MakeChunk(std::string_view type, ByteView data) {
  const Bytes body = Pack(type, data);
  return Pack(BigEndian(data.size()), body, BigEndian(Crc32(body)));
}

}  // namespace

Frame Frame::Crop(const Area& area) const {
  Frame part{area.width, area.height};
  for (size_t y = 0; y < area.height; ++y) {
    for (size_t x = 0; x < area.width; ++x) part.pixels.push_back(At(area.x + x, area.y + y));
  }
  return part;
}

size_t Frame::Count(uint32_t color) const { return std::ranges::count(pixels, color); }

Area Frame::DifferenceFrom(const Frame& other) const {
  if (width != other.width || height != other.height) return {0, 0, width, height};
  if (pixels == other.pixels) return {};
  size_t left = width;
  size_t top = height;
  size_t right = 0;
  size_t bottom = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == other.pixels[i]) continue;
    left = std::min(left, i % width);
    right = std::max(right, i % width);
    top = std::min(top, i / width);
    bottom = i / width;
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

void Frame::SavePng(const std::filesystem::path& path) const {
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
  constexpr uint8_t kRgb8[] = {8, 2, 0, 0,
                               0};  // depth, colour type, compression, filter, interlace
  constexpr uint8_t kUnfilteredRow = 0;
  Bytes rows;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % width == 0) rows.push_back(kUnfilteredRow);
    for (const int shift : {16, 8, 0}) rows.push_back(static_cast<uint8_t>(pixels[i] >> shift));
  }
  WriteHostFile(
      path, Pack(kSignature, MakeChunk("IHDR", Pack(BigEndian(width), BigEndian(height), kRgb8)),
                 MakeChunk("IDAT", StoreInZlibStream(rows)), MakeChunk("IEND", {})));
}

std::ostream& operator<<(std::ostream& out, const Area& area) {
  return out << area.width << 'x' << area.height << " at " << area.x << ',' << area.y;
}

std::ostream& operator<<(std::ostream& out, const Frame& frame) {
  return out << frame.width << 'x' << frame.height << " frame with CRC "
             << Crc32(Pack(frame.pixels));
}

}  // namespace sim

/*
 * Decodes the scan of a JPEG image into pixels, one MCU after another. EntropyReader turns bytes
 * into Huffman symbols and signed values, DecodeJpegBlock makes 8 x 8 samples of them, and
 * DecodeJpegMcu joins luma and chroma into colours. The reader's position and the DC predictors
 * carry over from one MCU to the next, so MCUs must be decoded in file order. A read error stays
 * set in the reader and is tested after each MCU. The tables and the sampling must already have
 * passed VerifyJpegMarkers.
 */
#include "platform/gfx/codecs/jpeg_scan.h"

#include <algorithm>

#include "platform/gfx/color.h"

namespace {

using Block = std::array<int16_t, kJpegBlockSize>;

// Factors are fixed-point numbers with 14 fraction bits: 11585 stands for 11585 / 16384, about
// 0.7071.
constexpr int kFractionBits = 14;
constexpr int32_t kLevelShift = 128;

// Where the coefficients, in the order they arrive, lie in the block.
constexpr auto kZigzagToNatural = [] {
  std::array<uint8_t, kJpegBlockSize> order{};
  size_t next = 0;
  for (uint32_t diagonal = 0; next < order.size(); ++diagonal) {
    for (uint32_t step = 0; step <= diagonal; ++step) {
      // Odd diagonals run downwards and even ones upwards, so the order begins 0, 1, 8, 16, 9, 2.
      // From the eighth diagonal on, the ends lie outside the block and are left out.
      const uint32_t row = diagonal % 2 ? step : diagonal - step;
      const uint32_t column = diagonal - row;
      if (row < kJpegBlockSide && column < kJpegBlockSide) {
        order[next++] = row * kJpegBlockSide + column;
      }
    }
  }
  return order;
}();

// Damaged data may overflow the product; it then wraps.
int32_t Scale(int32_t value, uint32_t factor) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) * factor) >> kFractionBits;
}

// One-dimensional inverse DCT of eight values in place; a stride of 1 takes a row and a stride of
// 8 a column. Scale drops fractions at each step: a block with only a first coefficient of 64
// holds 22 along its first row after the row pass, and 7 everywhere after the columns.
void JpegIdct8(int16_t* values, size_t stride) {
  // 1 / (2 cos(k pi / 16)) for k = 1 to 7.
  constexpr uint32_t kS1 = 8352, kS2 = 8867, kS3 = 9852, kS4 = 11585, kS5 = 14745, kS6 = 21407,
                     kS7 = 41990;
  const auto x = [=](size_t index) -> int32_t { return values[index * stride]; };

  const int32_t l = Scale(x(0), kS4) + Scale(x(4), kS4);
  const int32_t h = Scale(x(0), kS4) - Scale(x(4), kS4);
  const int32_t m = Scale(x(2) + x(6), kS4);
  const int32_t o = Scale(x(2) + m, kS2);
  const int32_t b = Scale(x(2) - m, kS6);

  const int32_t g = Scale(x(3) + x(5), kS4);
  const int32_t e = Scale(x(1) + x(3) + x(5) + x(7), kS4);
  const int32_t f = Scale(x(1) + x(3) + e, kS2);
  const int32_t e2 = Scale(x(1) + x(3) - e, kS6);

  // Outputs come in mirrored pairs that share the even part and differ in the sign of the odd
  // part.
  const auto store = [=](size_t index, int32_t even, int32_t odd) {
    values[index * stride] = static_cast<int16_t>((even + odd) >> 1);
    values[(kJpegBlockSide - 1 - index) * stride] = static_cast<int16_t>((even - odd) >> 1);
  };
  // All four odd parts must be ready before the first store, because the stores overwrite the
  // inputs that x reads.
  const int32_t r = Scale(x(1) + g + f, kS1);
  const int32_t t = Scale(x(1) - g + e2, kS3);
  const int32_t u = Scale(x(1) - g - e2, kS5);
  const int32_t w = Scale(x(1) + g - f, kS7);
  store(0, l + o, r);
  store(1, h + b, t);
  store(2, h - b, u);
  store(3, l - o, w);
}

uint32_t YCbCrToPixel(int32_t y, int32_t cb, int32_t cr) {
  constexpr int32_t kCrToRed = 23400, kCbToGreen = 5638, kCrToGreen = 11700, kCbToBlue = 28190;
  // The sum can leave the byte range: y = 200 with cr = 100 gives 200 + 142 for red, which is
  // clamped to 255. Chroma comes from 16-bit samples, so the products fit into 32 bits.
  const auto channel = [y](int32_t chroma) {
    return static_cast<uint32_t>(std::clamp(y + (chroma >> kFractionBits), 0, UINT8_MAX));
  };
  return MakeArgb(0, channel(kCrToRed * cr), channel(-kCbToGreen * cb - kCrToGreen * cr),
                  channel((kCbToGreen * cb >> 3) + kCbToBlue * cb));
}

// Huffman-coded values, most significant bit first.
class EntropyReader {
 public:
  struct Coefficient {
    uint8_t symbol = 0;
    int32_t value = 0;
  };

  explicit EntropyReader(ByteView data) : data_(data) {}

  bool Ok() const { return ok_; }

  Coefficient DecodeHuffmanSymbol(const JPEG_HUFFMAN_TABLE& table) {
    uint32_t code = 0;
    for (const auto& [firstCode, symbols] : table.lengths) {
      code = code << 1 | ReadJpegBit();
      // If the code is below firstCode, the unsigned difference wraps to a huge number, so one
      // comparison tests both ends. With firstCode 4, code 5 picks symbol 1.
      if (code - firstCode < symbols.size()) {
        const uint8_t symbol = symbols[code - firstCode];
        // The low four bits of the symbol give the number of value bits that follow, at most 15.
        return {symbol, ReadSignedValue(symbol & 0x0F)};
      }
    }
    // No code of up to 16 bits matched. The empty result has symbol 0, which also ends the block
    // being read.
    ok_ = false;
    return {};
  }

  // Moves past a restart marker if one follows the current byte.
  bool SkipRestartMarker() {
    if (data_.size() - next_ < 2 || data_[next_] != kJpegMarkerPrefix ||
        !IsJpegRestartMarker(data_[next_ + 1])) {
      return false;
    }
    next_ += 2;
    // Bits left in the current byte are padding before the marker and are dropped.
    bitsLeft_ = 0;
    return true;
  }

 private:
  // Past the end it supplies zeros and records the failure, so the bit loops need no checks and
  // still come to an end.
  uint8_t NextByte() {
    if (next_ < data_.size()) return data_[next_++];
    ok_ = false;
    return 0;
  }

  uint32_t ReadJpegBit() {
    if (bitsLeft_ == 0) {
      // FF 00 stands for FF; a stray marker is passed over.
      byte_ = NextByte();
      if (byte_ == kJpegMarkerPrefix && NextByte() != 0) byte_ = NextByte();
      bitsLeft_ = 8;
    }
    return byte_ >> --bitsLeft_ & 1;
  }

  int32_t ReadSignedValue(uint32_t size) {
    if (size == 0) return 0;
    int32_t value = 0;
    for (uint32_t i = 0; i < size; ++i) value = value << 1 | static_cast<int32_t>(ReadJpegBit());
    // A leading 0 bit marks a negative value. With three bits, 101 is 5, and 010 is 2 - 7 = -5.
    return value >> (size - 1) ? value : value - ((1 << size) - 1);
  }

  ByteView data_;
  size_t next_ = 0;
  uint32_t byte_ = 0;
  uint32_t bitsLeft_ = 0;
  bool ok_ = true;
};

// Lives for one image, so nothing of one decode reaches the next.
struct JPEG_DECODER_STATE {
  const JPEG_IMAGE& image;
  std::span<uint32_t> pixels;
  EntropyReader reader;
  // The last DC value of each component, before quantization. The file stores only the difference
  // from it.
  struct {
    int16_t luma = 0, cb = 0, cr = 0;
  } predictors;
};

Block DecodeJpegBlock(EntropyReader& reader, const JPEG_COMPONENT_TABLES& tables,
                      int16_t& predictor) {
  Block block{};
  predictor = static_cast<int16_t>(predictor + reader.DecodeHuffmanSymbol(*tables.dc).value);
  block[0] = static_cast<int16_t>(predictor * tables.quantization[0]);
  for (size_t k = 1; k < kJpegBlockSize; ++k) {
    const auto [symbol, value] = reader.DecodeHuffmanSymbol(*tables.ac);
    // The high four bits count the zeros to skip. At k = 1, symbol 0x23 skips two places and puts
    // a three-bit value at k = 3. Damaged data can push k past the block, so the range is tested
    // before k is used as an index.
    k += symbol >> 4;
    if (symbol == 0 || k >= kJpegBlockSize) break;
    // Factors and coefficients both arrive in zigzag order, so k indexes the factors directly and
    // only the position in the block is translated.
    block[kZigzagToNatural[k]] = static_cast<int16_t>(value * tables.quantization[k]);
  }
  for (size_t row = 0; row < kJpegBlockSide; ++row) JpegIdct8(&block[row * kJpegBlockSide], 1);
  for (size_t column = 0; column < kJpegBlockSide; ++column) {
    JpegIdct8(&block[column], kJpegBlockSide);
  }
  return block;
}

// Decodes the MCU whose corner is at (left, top) and stores what of it lies inside the image.
void DecodeJpegMcu(JPEG_DECODER_STATE& state, uint32_t left, uint32_t top) {
  const JPEG_IMAGE& image = state.image;
  const uint32_t blocksPerSide = image.lumaBlocksPerSide;
  std::array<Block, 4> luma;
  // One or four luma blocks come first, then Cb and Cr; the stream has them in this order.
  for (Block& block : std::span(luma).first(blocksPerSide * blocksPerSide)) {
    block = DecodeJpegBlock(state.reader, image.luma, state.predictors.luma);
  }
  const Block cb = DecodeJpegBlock(state.reader, image.chroma, state.predictors.cb);
  const Block cr = DecodeJpegBlock(state.reader, image.chroma, state.predictors.cr);

  // 0 or 1: with two luma blocks to a side, each chroma sample covers 2 x 2 pixels.
  const uint32_t chromaShift = blocksPerSide - 1;
  // The corner lies inside the image, so the subtraction cannot wrap. An MCU at the right or
  // bottom edge is decoded whole but stored in part.
  const uint32_t columns = std::min(blocksPerSide * kJpegBlockSide, image.width - left);
  const uint32_t rows = std::min(blocksPerSide * kJpegBlockSide, image.height - top);
  for (uint32_t y = 0; y < rows; ++y) {
    const auto out = state.pixels.subspan(size_t{top + y} * image.width + left, columns);
    for (uint32_t x = 0; x < columns; ++x) {
      // With two blocks to a side, the pixel at x = 9, y = 3 comes from block 1, sample 3 * 8 + 1
      // = 25, and from chroma sample 1 * 8 + 4 = 12.
      const Block& block = luma[y / kJpegBlockSide * blocksPerSide + x / kJpegBlockSide];
      const int32_t brightness = block[y % kJpegBlockSide * kJpegBlockSide + x % kJpegBlockSide];
      const uint32_t chroma = (y >> chromaShift) * kJpegBlockSide + (x >> chromaShift);
      // Keeps the top byte already in the buffer. Samples are centred on zero, so luma is raised
      // by 128.
      out[x] =
          (out[x] & kAlphaMask) | YCbCrToPixel(brightness + kLevelShift, cb[chroma], cr[chroma]);
    }
  }
}

}  // namespace

// The span must hold width x height pixels. On failure the MCUs decoded so far have already been
// written to it.
bool DecodeJpegImage(const JPEG_IMAGE& image, std::span<uint32_t> pixels) {
  JPEG_DECODER_STATE state{image, pixels, EntropyReader(image.entropyData), {}};
  // Must not be 0, or the loops would never advance; VerifyJpegMarkers refuses such an image.
  const uint32_t mcuSide = image.lumaBlocksPerSide * kJpegBlockSide;
  const uint32_t interval = image.restartInterval.value_or(0);
  uint32_t mcuCount = 0;
  for (uint32_t top = 0; top < image.height; top += mcuSide) {
    for (uint32_t left = 0; left < image.width; left += mcuSide) {
      DecodeJpegMcu(state, left, top);
      if (!state.reader.Ok()) return false;
      // With an interval of 4, a marker is looked for after MCUs 4, 8 and so on. If none is there,
      // decoding goes on with the old predictors.
      if (interval != 0 && ++mcuCount % interval == 0 && state.reader.SkipRestartMarker()) {
        state.predictors = {};
      }
    }
  }
  return true;
}

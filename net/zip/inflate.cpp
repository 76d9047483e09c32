#include "net/zip/inflate.h"

#include <algorithm>
#include <optional>

#include "net/zip/huffman_code.h"
#include "platform/runtime/byte_reader.h"

namespace {

using enum InflateResult;
using Fit = HuffmanCode::Fit;

enum class BlockType { Stored, Fixed, Dynamic };

constexpr uint16_t kEndOfBlock = 256;
constexpr uint16_t kFirstLengthSymbol = 257;
constexpr size_t kLiteralSymbols = 286;
constexpr size_t kDistanceSymbols = 30;

// What a symbol stands for: a base, to which the number in some further bits is added.
struct RANGE {
  uint16_t base;
  uint8_t extraBits;
};

// The ranges adjoin. After the first two groups, each group takes one bit more than the last.
template <size_t Count>
constexpr std::array<RANGE, Count> MakeRanges(uint16_t base, size_t groupSize) {
  std::array<RANGE, Count> ranges{};
  for (size_t index = 0; index < Count; ++index) {
    ranges[index] = {base, static_cast<uint8_t>(std::max<size_t>(index / groupSize, 1) - 1)};
    base += 1 << ranges[index].extraBits;
  }
  return ranges;
}

constexpr auto kDistances = MakeRanges<kDistanceSymbols>(1, 2);
constexpr auto kLengths = [] {
  auto ranges = MakeRanges<kLiteralSymbols - kFirstLengthSymbol>(3, 4);
  ranges.back() = {258, 0};
  return ranges;
}();

// In the code of the code lengths: 16 repeats the last length, and 17 and 18 give zeros.
constexpr uint16_t kRepeatLast = 16;
constexpr RANGE kRepeats[] = {{3, 2}, {3, 3}, {11, 7}};
constexpr uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// The counts at the head of a dynamic block, and the size of each length of the code-length code.
constexpr RANGE kLiteralCount{kFirstLengthSymbol, 5};
constexpr RANGE kDistanceCount{1, 5};
constexpr RANGE kCodeLengthCount{4, 4};
constexpr int kCodeLengthBits = 3;

struct BLOCK_CODES {
  HuffmanCode literals;
  HuffmanCode distances;
};

std::optional<BLOCK_CODES> gFixedCodes;

// The code of fixed blocks: the length of each run of literal/length symbols, up to its end.
struct FIXED_RUN {
  uint16_t end;
  uint8_t length;
};
constexpr FIXED_RUN kFixedLiteralRuns[] = {{144, 8}, {256, 9}, {280, 7}, {288, 8}};
constexpr uint8_t kFixedDistanceLength = 5;

const BLOCK_CODES& GetFixedCodes() {
  if (gFixedCodes) return *gFixedCodes;
  std::array<uint8_t, HuffmanCode::kMaxSymbols> lengths{};
  uint16_t start = 0;
  for (const auto [end, length] : kFixedLiteralRuns) {
    std::fill(lengths.begin() + start, lengths.begin() + end, length);
    start = end;
  }
  gFixedCodes.emplace().literals.InflateConstruct(lengths);
  lengths.fill(kFixedDistanceLength);
  gFixedCodes->distances.InflateConstruct(ByteView(lengths).first(kDistanceSymbols));
  return *gFixedCodes;
}

bool IsUsable(Fit fit) { return fit == Fit::Complete || fit == Fit::AtMostOneWord; }

class Inflater {
 public:
  Inflater(uint8_t* dest, size_t capacity, ByteView source)
      : in_(source), dest_(dest), capacity_(dest ? capacity : SIZE_MAX) {}

  size_t BytesWritten() const { return written_; }
  size_t BytesRead() const { return in_.BytesRead(); }

  InflateResult Run() {
    InflateResult result = Success;
    for (bool isLast = false; !isLast && result == Success;) {
      isLast = in_.InflateBits(1);
      result = InflateBlock(static_cast<BlockType>(in_.InflateBits(2)));
      // Whatever else was found may only come from the zeros that stood in for the missing bits.
      if (in_.Ended()) return InputEnded;
    }
    return result;
  }

 private:
  size_t ReadRange(const RANGE& range) { return range.base + in_.InflateBits(range.extraBits); }

  InflateResult InflateBlock(BlockType type) {
    switch (type) {
      case BlockType::Stored: return InflateStored();
      case BlockType::Fixed: return InflateCodes(GetFixedCodes());
      case BlockType::Dynamic: return InflateDynamic();
    }
    return BadBlockType;
  }

  InflateResult InflateStored() {
    ByteReader header(in_.TakeBytes(2 * sizeof(uint16_t)));
    const uint16_t length = header.U16();
    if ((length ^ header.U16()) != UINT16_MAX) return BadStoredLength;
    const ByteView bytes = in_.TakeBytes(length);
    if (bytes.size() > capacity_ - written_) return OutputFull;
    if (dest_) CopyBytes({dest_ + written_, bytes.size()}, bytes);
    written_ += bytes.size();
    return Success;
  }

  InflateResult InflateDynamic() {
    const size_t literalCount = ReadRange(kLiteralCount);
    const size_t distanceCount = ReadRange(kDistanceCount);
    const size_t codeLengthCount = ReadRange(kCodeLengthCount);
    if (literalCount > kLiteralSymbols || distanceCount > kDistanceSymbols) return TooManyCodes;

    std::array<uint8_t, kLiteralSymbols + kDistanceSymbols> storage{};
    const ByteSpan lengths = ByteSpan(storage).first(literalCount + distanceCount);
    if (const auto result = ReadCodeLengths(codeLengthCount, lengths); result != Success) {
      return result;
    }
    BLOCK_CODES codes;
    if (!IsUsable(codes.literals.InflateConstruct(lengths.first(literalCount)))) {
      return BadLiteralLengths;
    }
    if (!IsUsable(codes.distances.InflateConstruct(lengths.last(distanceCount)))) {
      return BadDistanceLengths;
    }
    return InflateCodes(codes);
  }

  // The lengths are themselves coded, with a code that comes first.
  InflateResult ReadCodeLengths(size_t codeLengthCount, ByteSpan lengths) {
    std::array<uint8_t, std::size(kCodeLengthOrder)> ownLengths{};
    for (const uint8_t symbol : std::span(kCodeLengthOrder).first(codeLengthCount)) {
      ownLengths[symbol] = in_.InflateBits(kCodeLengthBits);
    }
    HuffmanCode code;
    if (code.InflateConstruct(ownLengths) != Fit::Complete) return BadCodeLengthCode;

    for (size_t filled = 0; filled < lengths.size();) {
      const uint16_t symbol = code.InflateDecode(in_);
      if (symbol < kRepeatLast) {
        lengths[filled++] = symbol;
        continue;
      }
      if (symbol == kRepeatLast && filled == 0) return RepeatWithoutLength;
      const uint8_t length = symbol == kRepeatLast ? lengths[filled - 1] : 0;
      const size_t count = ReadRange(kRepeats[symbol - kRepeatLast]);
      if (count > lengths.size() - filled) return RepeatTooLong;
      std::fill_n(&lengths[filled], count, length);
      filled += count;
    }
    return Success;
  }

  InflateResult InflateCodes(const BLOCK_CODES& codes) {
    for (;;) {
      const uint16_t symbol = codes.literals.InflateDecode(in_);
      if (in_.Ended()) return InputEnded;
      if (symbol == kEndOfBlock) return Success;
      const InflateResult result =
          symbol < kEndOfBlock ? WriteLiteral(symbol) : InflateMatch(symbol, codes.distances);
      if (result != Success) return result;
    }
  }

  InflateResult WriteLiteral(uint8_t byte) {
    if (written_ == capacity_) return OutputFull;
    if (dest_) dest_[written_] = byte;
    ++written_;
    return Success;
  }

  InflateResult InflateMatch(uint16_t lengthSymbol, const HuffmanCode& distances) {
    if (lengthSymbol >= kLiteralSymbols) return BadSymbol;
    const size_t length = ReadRange(kLengths[lengthSymbol - kFirstLengthSymbol]);
    const uint16_t distanceSymbol = distances.InflateDecode(in_);
    if (distanceSymbol >= kDistanceSymbols) return BadSymbol;
    const size_t distance = ReadRange(kDistances[distanceSymbol]);
    if (distance > written_) return DistanceTooFar;
    if (length > capacity_ - written_) return OutputFull;
    // Byte by byte: a match may run on into its own output.
    if (dest_) {
      uint8_t* const to = dest_ + written_;
      const uint8_t* const from = to - distance;
      for (size_t index = 0; index < length; ++index) to[index] = from[index];
    }
    written_ += length;
    return Success;
  }

  BitReader in_;
  uint8_t* dest_;
  size_t capacity_;
  size_t written_ = 0;
};

}  // namespace

InflateResult InflateRaw(uint8_t* dest, size_t& destLength, const uint8_t* source,
                         size_t& sourceLength) {
  Inflater inflater(dest, destLength, {source, sourceLength});
  const InflateResult result = inflater.Run();
  if (result <= Success) {
    destLength = inflater.BytesWritten();
    sourceLength = inflater.BytesRead();
  }
  return result;
}

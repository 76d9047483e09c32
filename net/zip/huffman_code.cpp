#include "net/zip/huffman_code.h"

namespace {

// Code words are the one thing that the stream holds with the most significant bit first.
uint32_t ReverseBits(uint32_t bits, int count) {
  uint32_t reversed = 0;
  for (; count > 0; --count, bits >>= 1) reversed = reversed << 1 | (bits & 1);
  return reversed;
}

}  // namespace

HuffmanCode::Fit HuffmanCode::InflateConstruct(ByteView lengths) {
  shortWords_ = {};
  runs_ = {};
  for (const uint8_t length : lengths) runs_[length].count += length != 0;

  uint32_t nextWord = 0;
  uint16_t total = 0;
  for (int length = 1; length <= kMaxLength; ++length) {
    WORD_RUN& run = runs_[length];
    run.firstWord = nextWord * 2;
    run.firstIndex = total;
    nextWord = run.firstWord + run.count;
    total += run.count;
    if (nextWord > 1u << length) return Fit::OverSubscribed;
  }

  std::array<uint16_t, kMaxLength + 1> placed{};
  for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    const uint16_t rank = placed[length]++;
    sorted_[runs_[length].firstIndex + rank] = symbol;
    if (length <= kShortLength) AddShortWord(runs_[length].firstWord + rank, length, symbol);
  }
  if (nextWord == 1u << kMaxLength) return Fit::Complete;
  return total <= 1 ? Fit::AtMostOneWord : Fit::Incomplete;
}

void HuffmanCode::AddShortWord(uint32_t word, int length, uint16_t symbol) {
  for (size_t bits = ReverseBits(word, length); bits < shortWords_.size(); bits += 1u << length) {
    shortWords_[bits] = {symbol, static_cast<uint16_t>(length)};
  }
}

uint16_t HuffmanCode::DecodeLongWord(BitReader& in) const {
  const uint32_t ahead = ReverseBits(in.Peek(), kMaxLength);
  for (int length = kShortLength + 1; length <= kMaxLength; ++length) {
    const WORD_RUN& run = runs_[length];
    const uint32_t rank = (ahead >> (kMaxLength - length)) - run.firstWord;
    if (rank >= run.count) continue;
    in.Drop(length);
    return sorted_[run.firstIndex + rank];
  }
  in.Drop(1);
  return kNoSymbol;
}

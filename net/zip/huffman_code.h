// A canonical Huffman code, as DEFLATE describes it by the length of each symbol's code word.
#pragma once

#include <array>

#include "net/zip/bit_reader.h"

class HuffmanCode {
 public:
  static constexpr size_t kMaxSymbols = 288;
  static constexpr uint16_t kNoSymbol = UINT16_MAX;

  enum class Fit { Complete, AtMostOneWord, Incomplete, OverSubscribed };

  // A length of 0 leaves a symbol out. An over-subscribed code must not be used.
  Fit InflateConstruct(ByteView lengths);

  uint16_t InflateDecode(BitReader& in) const {
    const SHORT_WORD word = shortWords_[in.Peek() % shortWords_.size()];
    if (word.length == 0) return DecodeLongWord(in);
    in.Drop(word.length);
    return word.symbol;
  }

 private:
  static constexpr int kMaxLength = 15;
  static constexpr int kShortLength = 9;

  struct SHORT_WORD {
    uint16_t symbol : 12;
    uint16_t length : 4;
  };
  // The words of one length are consecutive numbers, and their symbols lie together in `sorted_`.
  struct WORD_RUN {
    uint32_t firstWord;
    uint16_t firstIndex;
    uint16_t count;
  };

  void AddShortWord(uint32_t word, int length, uint16_t symbol);
  uint16_t DecodeLongWord(BitReader& in) const;

  // Indexed by the next bits of the stream.
  std::array<SHORT_WORD, 1 << kShortLength> shortWords_{};
  std::array<WORD_RUN, kMaxLength + 1> runs_{};
  std::array<uint16_t, kMaxSymbols> sorted_{};
};

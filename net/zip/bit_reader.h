// The bits of a DEFLATE stream, least significant first.
#pragma once

#include <cstring>

#include "platform/runtime/buffer.h"

// Bits past the end read as zero; a decoder asks Ended() before it acts on what it has read.
class BitReader {
 public:
  explicit BitReader(ByteView bytes) : bytes_(bytes) {}

  bool Ended() const { return held_ < 0; }
  // A byte that has been begun counts as read.
  size_t BytesRead() const { return next_ - held_ / 8; }

  // At least the next 16 bits, without taking them.
  uint32_t Peek() {
    if (held_ < 16) Refill();
    return static_cast<uint32_t>(window_);
  }
  void Drop(int count) {
    window_ >>= count;
    held_ -= count;
  }
  uint32_t InflateBits(int count) {
    const uint32_t value = Peek() & ((1u << count) - 1);
    Drop(count);
    return value;
  }

  // Whole bytes, from the next byte boundary on.
  ByteView TakeBytes(size_t count) {
    if (Ended() || count > bytes_.size() - BytesRead()) {
      next_ = bytes_.size();
      held_ = -1;
      return {};
    }
    next_ = BytesRead() + count;
    window_ = held_ = 0;
    return bytes_.subspan(next_ - count, count);
  }

 private:
  void Refill() {
    if (uint32_t word; bytes_.size() - next_ >= sizeof(word)) {
      std::memcpy(&word, &bytes_[next_], sizeof(word));
      window_ |= uint64_t{word} << held_;
      next_ += sizeof(word);
      held_ += 32;
      return;
    }
    for (; next_ < bytes_.size(); held_ += 8) window_ |= uint64_t{bytes_[next_++]} << held_;
  }

  ByteView bytes_;
  size_t next_ = 0;
  uint64_t window_ = 0;
  int held_ = 0;
};

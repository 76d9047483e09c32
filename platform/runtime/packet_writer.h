// Builds a packet of bounded size in place.
#pragma once

#include <array>

#include "platform/runtime/buffer.h"

// What does not fit is left out and spoils the packet for good. Packets can hold passwords, so the
// bytes are wiped at the end.
template <size_t Capacity>
class PacketWriter {
 public:
  ~PacketWriter() { WipeMemory(bytes_.data(), size_); }

  bool Ok() const { return ok_; }
  size_t Room() const { return Capacity - size_; }
  ByteView View() const { return {bytes_.data(), size_}; }

  PacketWriter& Bytes(ByteView bytes) {
    if (bytes.size() > Room()) ok_ = false;
    if (ok_) size_ += CopyBytes(ByteSpan(bytes_).subspan(size_), bytes);
    return *this;
  }
  PacketWriter& U8(uint8_t value) { return Bytes(BytesOf(value)); }
  PacketWriter& U16Be(uint16_t value) { return U8(value >> 8).U8(value & 0xFF); }

 private:
  std::array<uint8_t, Capacity> bytes_;
  size_t size_ = 0;
  bool ok_ = true;
};

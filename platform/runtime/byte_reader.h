// The one reader for all that comes from outside: files, packets, variables, form packages.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/buffer.h"

// A read past the end yields zero or nothing and spoils the reader for good, so a parser reads a
// whole header and asks Ok() once. Numbers are little-endian unless the name says otherwise.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return Remaining() == 0; }
  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }

  ByteView Bytes(size_t count) {
    if (count > Remaining()) Fail();
    if (!ok_) return {};
    offset_ += count;
    return bytes_.subspan(offset_ - count, count);
  }
  ByteView Rest() { return Bytes(Remaining()); }
  void Skip(size_t count) { Bytes(count); }
  void Seek(size_t offset) {
    offset_ = 0;
    if (!ok_) Fail();
    Skip(offset);
  }
  void Fail() {
    ok_ = false;
    offset_ = bytes_.size();
  }

  // A number or a plain record, at any alignment.
  template <typename T>
  T Read() {
    T value{};
    const ByteView bytes = Bytes(sizeof(T));
    if (ok_) std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof(T));
    return value;
  }
  uint8_t U8() { return Read<uint8_t>(); }
  uint16_t U16() { return Read<uint16_t>(); }
  uint32_t U32() { return Read<uint32_t>(); }
  uint64_t U64() { return Read<uint64_t>(); }
  uint16_t U16Be() { return __builtin_bswap16(U16()); }
  uint32_t U32Be() { return __builtin_bswap32(U32()); }

  // Terminated text; the terminator is required, and passed over.
  std::u16string Utf16Z();
  std::string_view AsciiZ();

 private:
  ByteView bytes_;
  size_t offset_ = 0;
  bool ok_ = true;
};

// The value at an offset, or zero when it does not lie wholly inside.
template <typename T>
T ReadAt(ByteView bytes, size_t offset) {
  ByteReader in(bytes);
  in.Skip(offset);
  return in.Read<T>();
}

// Stores a value at an offset, unless it would not lie wholly inside.
template <typename T>
bool WriteAt(ByteSpan bytes, size_t offset, const T& value) {
  if (offset > bytes.size() || sizeof(T) > bytes.size() - offset) return false;
  CopyBytes(bytes.subspan(offset), BytesOf(value));
  return true;
}

// The first eight bytes at most, as one little-endian number.
inline uint64_t ReadNumber(ByteView bytes) {
  uint64_t value = 0;
  CopyBytes(WritableBytesOf(value), bytes);
  return value;
}

// The UTF-16 text in a field: up to its terminator, or to the field's end.
std::u16string ReadUtf16Field(ByteView field);

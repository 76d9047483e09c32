// Bytes and their owners. Whatever has a size that comes from outside lives in a Buffer, whose
// allocation may fail; `new` and the standard containers are for sizes that we control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

// The bytes of one object.
template <typename T>
ByteView BytesOf(const T& object) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
  return {reinterpret_cast<const uint8_t*>(&object), sizeof(T)};
}

template <typename T>
ByteSpan WritableBytesOf(T& object) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
  return {reinterpret_cast<uint8_t*>(&object), sizeof(T)};
}

// The bytes of the elements of a vector, span or string (without its terminator).
template <typename Range>
ByteView BytesOfRange(const Range& range) {
  return {reinterpret_cast<const uint8_t*>(range.data()), range.size() * sizeof(*range.data())};
}

// Copies as much of `from` as fits, and returns how much that was. The two may overlap.
inline size_t CopyBytes(ByteSpan to, ByteView from) {
  const size_t size = to.size() < from.size() ? to.size() : from.size();
  if (size != 0) std::memmove(to.data(), from.data(), size);
  return size;
}

inline bool SameBytes(ByteView a, ByteView b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// Boot-services pool, for blocks that are handed to other drivers. Null when there is no room.
void* AllocBsPool(size_t size);
void* AllocZeroedPool(size_t size);

struct PoolDeleter {
  void operator()(void* block) const;
};

// Owns a pool block, usually one that the firmware allocated for us.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

template <typename T>
void FreePoolAndClear(T*& block) {
  PoolDeleter{}(std::exchange(block, nullptr));
}

// Zeroes a secret in a way that the optimiser keeps.
void WipeMemory(void* block, size_t size);

// Zeroes all that the string ever held in its present storage, and empties it. A string that
// grows leaves copies behind, so reserve the room for a secret before appending to it.
void WipeAndFreeString(std::u16string& secret);

// A block of pool bytes with its size. A failed allocation, like one of size 0, is empty.
class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept { *this = std::move(other); }
  Buffer& operator=(Buffer&& other) noexcept;

  static Buffer Allocate(size_t size);  // Zeroed.
  static Buffer Copy(ByteView bytes);
  static Buffer Adopt(void* poolBlock, size_t size);

  // Keeps the contents and zeroes what is added. On failure nothing changes.
  [[nodiscard]] bool Resize(size_t size);
  [[nodiscard]] bool Append(ByteView bytes);
  // Forgets the bytes from `size` on, without giving their memory back.
  void Truncate(size_t size) { size_ = size < size_ ? size : size_; }
  void Wipe() { WipeMemory(data(), size_); }
  // Hands the pool block over to the caller.
  uint8_t* Release();

  uint8_t* data() { return block_.get(); }
  const uint8_t* data() const { return block_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  explicit operator bool() const { return size_ != 0; }

  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  uint8_t& operator[](size_t index) { return data()[index]; }
  uint8_t operator[](size_t index) const { return data()[index]; }

  ByteView View() const { return {data(), size_}; }
  ByteSpan Span() { return {data(), size_}; }

  // The whole elements of type T that the buffer holds. Pool blocks are 8-byte aligned.
  template <typename T>
  std::span<T> As() {
    return {reinterpret_cast<T*>(data()), size_ / sizeof(T)};
  }
  template <typename T>
  std::span<const T> As() const {
    return {reinterpret_cast<const T*>(data()), size_ / sizeof(T)};
  }

 private:
  PoolPtr<uint8_t> block_;
  size_t size_ = 0;
};

#pragma once

#include <cstddef>
#include <cstdlib>
#include <span>
#include <type_traits>
#include <utility>

// A zeroed array whose allocation may fail. It lives on the C heap, which the 2D layer shares with
// FreeType and libpng.
template <typename T>
class HeapArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  HeapArray() = default;
  // Empty when there is no memory.
  explicit HeapArray(size_t count)
      : data_(count ? static_cast<T*>(std::calloc(count, sizeof(T))) : nullptr),
        size_(data_ ? count : 0) {}
  HeapArray(HeapArray&& other) noexcept { *this = std::move(other); }
  HeapArray& operator=(HeapArray&& other) noexcept {
    std::free(std::exchange(data_, std::exchange(other.data_, nullptr)));
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  ~HeapArray() { std::free(data_); }

  explicit operator bool() const { return data_ != nullptr; }
  T* data() const { return data_; }
  size_t size() const { return size_; }
  std::span<T> span() const { return {data_, size_}; }
  T& operator[](size_t index) const { return data_[index]; }

 private:
  T* data_ = nullptr;
  size_t size_ = 0;
};

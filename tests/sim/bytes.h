// Building and reading the byte strings that tests hand to the firmware.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

namespace sim {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(ByteView view) { return {view.begin(), view.end()}; }

inline Bytes ToBytes(const void* data, size_t size) {
  return ToBytes(ByteView(static_cast<const uint8_t*>(data), size));
}

// Text without a terminator.
inline Bytes TextBytes(std::string_view text) { return ToBytes(text.data(), text.size()); }

// Appends a range's elements, or one record or number, as they lie in memory. A string literal is
// a range that includes its terminator.
template <typename T>
void Append(Bytes& to, const T& value) {
  if constexpr (requires { std::data(value); }) {
    const auto* first = reinterpret_cast<const uint8_t*>(std::data(value));
    to.insert(to.end(), first, first + std::size(value) * sizeof(*std::data(value)));
  } else {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    const auto* first = reinterpret_cast<const uint8_t*>(&value);
    to.insert(to.end(), first, first + sizeof(T));
  }
}

// Pack(uint32_t{1}, uint16_t{4}, u"Name", path): the parts one after another, without padding.
template <typename... Parts>
Bytes Pack(const Parts&... parts) {
  Bytes packed;
  (Append(packed, parts), ...);
  return packed;
}

// The record at `offset`; what lies beyond the bytes reads as zero.
template <typename T>
T Unpack(ByteView bytes, size_t offset = 0) {
  T value{};
  if (offset < bytes.size()) {
    std::memcpy(static_cast<void*>(&value), &bytes[offset],
                std::min(sizeof(T), bytes.size() - offset));
  }
  return value;
}

// The standard answer to a caller's buffer: EFI_BUFFER_TOO_SMALL or the data, and the size.
EFI_STATUS CopyOut(ByteView data, size_t* size, void* buffer);

uint32_t Crc32(ByteView data);

std::string ToUtf8(std::u16string_view text);

// Upper case for ASCII and Latin-1, as the English collation and FAT know it.
char16_t ToUpper(char16_t character);

// A file of the machine that runs the tests. A missing one is fatal.
Bytes ReadHostFile(const std::filesystem::path& path);
void WriteHostFile(const std::filesystem::path& path, ByteView contents);

}  // namespace sim

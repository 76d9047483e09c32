#include "tests/sim/bytes.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "tests/sim/fatal.h"

namespace sim {

EFI_STATUS CopyOut(ByteView data, size_t* size, void* buffer) {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  if (*size < data.size()) {
    *size = data.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  if (buffer == nullptr && !data.empty()) return EFI_INVALID_PARAMETER;
  std::ranges::copy(data, static_cast<uint8_t*>(buffer));
  *size = data.size();
  return EFI_SUCCESS;
}

uint32_t Crc32(ByteView data) {
  static constexpr auto kTable = [] {
    constexpr uint32_t kPolynomial = 0xEDB88320;
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
      uint32_t value = byte;
      for (int bit = 0; bit < 8; ++bit) value = value >> 1 ^ (value & 1) * kPolynomial;
      table[byte] = value;
    }
    return table;
  }();
  uint32_t crc = UINT32_MAX;
  for (const uint8_t byte : data) crc = kTable[(crc ^ byte) & 0xFF] ^ crc >> 8;
  return ~crc;
}

std::string ToUtf8(std::u16string_view text) {
  std::string utf8;
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      utf8 += static_cast<char>(unit);
      continue;
    }
    if (unit < 0x800) {
      utf8 += static_cast<char>(0xC0 | unit >> 6);
    } else {
      utf8 += static_cast<char>(0xE0 | unit >> 12);
      utf8 += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (unit & 0x3F));
  }
  return utf8;
}

char16_t ToUpper(char16_t character) {
  const bool lower = (character >= u'a' && character <= u'z') ||
                     (character >= u'à' && character <= u'þ' && character != u'÷');
  return lower ? character - (u'a' - u'A') : character;
}

Bytes ReadHostFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fatal("cannot read " + path.string());
  Bytes contents(std::filesystem::file_size(path));
  file.read(reinterpret_cast<char*>(contents.data()), std::ssize(contents));
  return contents;
}

void WriteHostFile(const std::filesystem::path& path, ByteView contents) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(contents.data()), std::ssize(contents));
  if (!file) Fatal("cannot write " + path.string());
}

}  // namespace sim

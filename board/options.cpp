#include "board/options.h"

#include <algorithm>
#include <string>

#include "platform/hw/hardware.h"
#include "platform/runtime/byte_reader.h"

namespace board {
namespace {

// QEMU's firmware configuration device: select an item, then read its bytes in order.
constexpr uint16_t kSelectorPort = 0x510;
constexpr uint16_t kDataPort = 0x511;
constexpr uint16_t kSignatureItem = 0x00;
constexpr uint16_t kDirectoryItem = 0x19;
constexpr size_t kDirectoryEntrySize = 64;
constexpr size_t kMaxFileSize = 4096;

std::optional<std::string> gOptions;

std::string ReadConfigBytes(size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(ReadPort8(kDataPort));
  return bytes;
}

std::string ReadConfigItem(uint16_t item, size_t size) {
  WritePort16(kSelectorPort, item);
  return ReadConfigBytes(size);
}

}  // namespace

std::string ReadConfigFile(std::string_view name) {
  if (ReadConfigItem(kSignatureItem, 4) != "QEMU") return {};
  const std::string count = ReadConfigItem(kDirectoryItem, sizeof(uint32_t));
  for (uint32_t left = ByteReader(BytesOfRange(count)).U32Be(); left > 0; --left) {
    const std::string entry = ReadConfigBytes(kDirectoryEntrySize);
    ByteReader in(BytesOfRange(entry));
    const size_t size = in.U32Be();
    const uint16_t item = in.U16Be();
    in.Skip(2);
    if (in.AsciiZ() == name) return ReadConfigItem(item, std::min(size, kMaxFileSize));
  }
  return {};
}

void SetOptions(std::string_view options) { gOptions = options; }

bool HasOption(std::string_view name) { return GetOption(name).has_value(); }

std::optional<std::string_view> GetOption(std::string_view name) {
  if (!gOptions) gOptions = ReadConfigFile("opt/zelt/options");
  for (std::string_view rest = *gOptions; !rest.empty();) {
    const std::string_view word = rest.substr(0, rest.find(' '));
    if (word.substr(0, word.find('=')) == name) {
      return word.substr(std::min(name.size() + 1, word.size()));
    }
    rest.remove_prefix(std::min(word.size() + 1, rest.size()));
  }
  return std::nullopt;
}

}  // namespace board

#include "engine/base/config_strings.h"

#include <algorithm>

#include "engine/base/text.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/device_path.h"

namespace {

constexpr size_t kDigitsPerCharacter = 4;
constexpr size_t kNotFound = std::u16string_view::npos;

std::u16string_view LeadingDigits(std::u16string_view text) {
  return {text.begin(), std::ranges::find_if(text, [](char16_t c) { return !HexDigitValue(c); })};
}

void AppendByte(std::u16string& hex, uint8_t byte) {
  constexpr std::u16string_view kDigits = u"0123456789abcdef";
  hex += kDigits[byte >> 4];
  hex += kDigits[byte & 0xF];
}

}  // namespace

std::u16string BufferToHexString(ByteView value) {
  std::u16string hex;
  hex.reserve(value.size() * 2);
  std::for_each(value.rbegin(), value.rend(), [&hex](uint8_t byte) { AppendByte(hex, byte); });
  return ToUpperCase(std::move(hex));
}

Buffer HexStringToBuffer(std::u16string_view hex) {
  hex = LeadingDigits(hex);
  Buffer value = Buffer::Allocate((hex.size() + 1) / 2);
  for (uint8_t& byte : value) {
    const size_t digits = std::min<size_t>(hex.size(), 2);
    byte = ParseNumber(hex.substr(hex.size() - digits), Radix::Hexadecimal);
    hex.remove_suffix(digits);
  }
  return value;
}

std::u16string BufferToConfigHex(ByteView bytes) {
  std::u16string hex;
  for (const uint8_t byte : bytes) AppendByte(hex, byte);
  return hex;
}

Buffer ConfigHexToBytes(std::u16string_view hex) {
  hex = LeadingDigits(hex);
  Buffer bytes = Buffer::Allocate((hex.size() + 1) / 2);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = ParseNumber(hex.substr(i * 2, 2), Radix::Hexadecimal);
  return bytes;
}

std::u16string StringToConfigHex(std::u16string_view text) {
  std::u16string hex;
  for (const char16_t c : text) {
    AppendByte(hex, c >> 8);
    AppendByte(hex, c & 0xFF);
  }
  return hex;
}

std::u16string ConfigHexToName(std::u16string_view hex) {
  std::u16string name;
  for (hex = LeadingDigits(hex); hex.size() >= kDigitsPerCharacter;
       hex.remove_prefix(kDigitsPerCharacter)) {
    name +=
        static_cast<char16_t>(ParseNumber(hex.substr(0, kDigitsPerCharacter), Radix::Hexadecimal));
  }
  return name;
}

Buffer HexStringToWideBuffer(std::u16string_view hex) {
  return Buffer::Copy(BytesOfRange(ConfigHexToName(hex)));
}

std::u16string ValueToConfigHex(ByteView value) {
  if (value.size() <= sizeof(uint64_t)) return BufferToHexString(value);
  return ToUpperCase(StringToConfigHex(ReadUtf16Field(value)));
}

std::optional<std::u16string_view> FindConfigElement(std::u16string_view config,
                                                     std::u16string_view name) {
  for (;;) {
    const size_t end = config.find(u'&');
    const std::u16string_view element = config.substr(0, end);
    if (element.starts_with(name) && element.substr(name.size()).starts_with(u'='))
      return element.substr(name.size() + 1);
    if (end == kNotFound) return std::nullopt;
    config.remove_prefix(end + 1);
  }
}

EFI_HANDLE ConfigPathToHandle(std::u16string_view config) {
  const Buffer path = ConfigHexToBytes(FindConfigElement(config, u"PATH").value_or(u""));
  if (!path) return nullptr;
  const uint8_t firstType = path[0];
  if (firstType > BBS_DEVICE_PATH && firstType != END_DEVICE_PATH_TYPE) return nullptr;
  return LocatePathHandle(EFI_DEVICE_PATH_PROTOCOL::kGuid, path.View());
}

std::u16string RemoveConfigValues(std::u16string_view config) {
  std::u16string request;
  while (!config.empty()) {
    const std::u16string_view element = config.substr(0, config.find(u'&', 1));
    if (!element.starts_with(u"&VALUE=")) request += element;
    config.remove_prefix(element.size());
  }
  return request;
}

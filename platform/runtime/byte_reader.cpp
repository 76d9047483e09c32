#include "platform/runtime/byte_reader.h"

std::u16string ByteReader::Utf16Z() {
  std::u16string text = ReadUtf16Field(bytes_.subspan(offset_));
  Skip((text.size() + 1) * sizeof(char16_t));
  if (!ok_) text.clear();
  return text;
}

std::string_view ByteReader::AsciiZ() {
  const std::string_view rest(reinterpret_cast<const char*>(bytes_.data()) + offset_, Remaining());
  const std::string_view text = rest.substr(0, rest.find('\0'));
  Skip(text.size() + 1);
  return ok_ ? text : std::string_view();
}

std::u16string ReadUtf16Field(ByteView field) {
  // Measured first: the text may be a password, of which a growing string would leave copies.
  size_t length = 0;
  for (ByteReader in(field); in.U16() != 0;) ++length;
  std::u16string text(length, u'\0');
  CopyBytes({reinterpret_cast<uint8_t*>(text.data()), length * sizeof(char16_t)}, field);
  return text;
}

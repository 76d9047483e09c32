#include "engine/model/records.h"

#include "platform/runtime/byte_reader.h"

std::vector<std::u16string> SPECIAL_RECORD::Paths() const {
  std::vector<std::u16string> list(1);
  for (const char16_t character : ReadUtf16Field(BytesOf(paths))) {
    if (character == u'|') {
      list.emplace_back();
    } else {
      list.back() += character;
    }
  }
  std::erase_if(list, [](const std::u16string& path) {
    return path.empty() || path.size() >= sizeof(paths) / sizeof(char16_t);
  });
  return list;
}

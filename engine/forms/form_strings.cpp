#include "engine/forms/form_strings.h"

#include <algorithm>

#include "engine/base/hii_font.h"
#include "engine/base/hii_strings.h"

size_t GetStringColumns(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID id) {
  return id == kInvalidStringId ? 0 : GetStringColumns(GetHiiStringById(hiiHandle, id));
}

size_t GetStringMaxLineColumns(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID id) {
  constexpr std::u16string_view kLineBreak = u"\r\n";
  if (id == kInvalidStringId) return 0;
  const std::u16string text = GetHiiStringById(hiiHandle, id);
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(kLineBreak, start), text.size());
    widest = std::max(widest, GetStringColumns(text.substr(start, end - start)));
    start = end + kLineBreak.size();
  }
  return widest;
}

EFI_STRING_ID UpdateHiiStringAllLanguages(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID id,
                                          std::u16string_view text) {
  if (id != 0) {
    SetHiiStringAllLanguages(hiiHandle, id, std::u16string(text));
    return id;
  }
  const EFI_STRING_ID created = NewHiiStringAllLanguages(hiiHandle, std::u16string(text));
  return created != kInvalidStringId ? created : id;
}

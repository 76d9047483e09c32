#include "engine/base/language_table.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/base/languages.h"
#include "engine/base/text.h"
#include "platform/uefi/variables.h"

std::vector<LANGUAGE_ENTRY> gLanguageTable;

namespace {

// Every string package begins with the name of its language.
constexpr EFI_STRING_ID kLanguageNameId = 1;

std::string ReadLanguageList() {
  const Buffer stored = ReadVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE);
  std::string list(stored.begin(), std::ranges::find(stored, 0));
  return SplitLanguageList(list).empty() ? ReadPlatformLanguage() : list;
}

}  // namespace

void BuildLanguageTable() {
  const std::string list = ReadLanguageList();
  const std::vector<std::string_view> codes = SplitLanguageList(list);
  // Building it again would only add the same strings once more.
  if (std::ranges::equal(codes, gLanguageTable, {}, {}, &LANGUAGE_ENTRY::code)) return;

  gLanguageTable.clear();
  for (std::string_view code : codes) {
    gLanguageTable.push_back({std::string(code), AsciiToWide(code),
                              GetHiiStringById(gHiiHandle, kLanguageNameId, code)});
  }
  for (LANGUAGE_ENTRY& entry : gLanguageTable) {
    const EFI_STRING_ID id = NewHiiStringAllLanguages(gHiiHandle, entry.name);
    entry.nameId = id == kInvalidStringId ? 0 : id;
  }
}

#include "engine/base/languages.h"

#include <algorithm>

#include "platform/uefi/variables.h"

namespace {

constexpr size_t kLongestLanguageCode = 39;

std::string gDisplayLanguage;

std::string_view MatchLanguage(std::string_view supported, std::string_view wanted) {
  std::string_view sameFamily;
  for (const std::string_view code : SplitLanguageList(supported)) {
    const size_t agreed = std::ranges::mismatch(wanted, code).in1 - wanted.begin();
    if (agreed == 0) continue;
    if (agreed == wanted.size()) return code;
    if (wanted.find('-') <= agreed) sameFamily = code;
  }
  return sameFamily;
}

}  // namespace

std::string ReadPlatformLanguage() {
  const Buffer stored = ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE);
  return stored && stored[0] != 0 ? stored.As<char>().data() : std::string(kDefaultLanguage);
}

const std::string& GetDisplayLanguage() {
  if (gDisplayLanguage.empty()) SetDisplayLanguage(ReadPlatformLanguage());
  return gDisplayLanguage;
}

void SetDisplayLanguage(std::string_view code) {
  gDisplayLanguage = code.substr(0, kLongestLanguageCode);
}

std::vector<std::string_view> SplitLanguageList(std::string_view list) {
  std::vector<std::string_view> codes;
  while (!list.empty()) {
    const std::string_view code = list.substr(0, list.find(';'));
    if (!code.empty()) codes.push_back(code);
    list.remove_prefix(std::min(list.size(), code.size() + 1));
  }
  return codes;
}

std::string_view MatchLanguageList(std::string_view supported,
                                   std::initializer_list<std::string_view> wanted) {
  for (const std::string_view language : wanted) {
    const std::string_view match = MatchLanguage(supported, language.substr(0, language.find(';')));
    if (!match.empty()) return match;
  }
  return {};
}

std::string_view FindBestLanguage(std::string_view supported, std::string_view wanted) {
  while (!wanted.empty()) {
    for (const std::string_view code : SplitLanguageList(supported)) {
      if (code.starts_with(wanted)) return code;
    }
    const size_t lastSubtag = wanted.rfind('-');
    wanted = wanted.substr(0, lastSubtag == std::string_view::npos ? 0 : lastSubtag);
  }
  return {};
}

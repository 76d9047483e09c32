#include "tests/sim/core/collation.h"

#include "platform/uefi/unicode_collation.h"

namespace sim {
namespace {

using Self = EFI_UNICODE_COLLATION_PROTOCOL;

intptr_t Compare(Self*, const char16_t* first, const char16_t* second) {
  for (; *first != 0 && ToUpper(*first) == ToUpper(*second); ++first) ++second;
  return ToUpper(*first) - ToUpper(*second);
}

// Passes over a set such as "[a-fx]", and tells whether the character is in it.
bool MatchSet(char16_t character, const char16_t*& pattern) {
  bool found = false;
  for (++pattern; *pattern != u']'; ++pattern) {
    if (*pattern == 0) return false;
    const char16_t low = ToUpper(*pattern);
    if (pattern[1] == u'-' && pattern[2] != 0 && pattern[2] != u']') pattern += 2;
    found |= character >= low && character <= ToUpper(*pattern);
  }
  return found;
}

BOOLEAN Match(Self* self, const char16_t* text, const char16_t* pattern) {
  if (*pattern == u'*')
    return Match(self, text, pattern + 1) || (*text != 0 && Match(self, text + 1, pattern));
  if (*pattern == 0 || *text == 0) return *pattern == *text;
  const char16_t character = ToUpper(*text);
  const bool matches = *pattern == u'[' ? MatchSet(character, pattern)
                                        : *pattern == u'?' || ToUpper(*pattern) == character;
  return matches && Match(self, text + 1, pattern + 1);
}

void MakeLower(Self*, char16_t* text) {
  for (; *text != 0; ++text) {
    const char16_t lower = *text + (u'a' - u'A');
    if (ToUpper(lower) == *text) *text = lower;
  }
}

void MakeUpper(Self*, char16_t* text) {
  for (; *text != 0; ++text) *text = ToUpper(*text);
}

}  // namespace

void InstallCollation(Handles& handles) {
  static EFI_UNICODE_COLLATION2_PROTOCOL collation{{.StriColl = Compare,
                                                    .MetaiMatch = Match,
                                                    .StrLwr = MakeLower,
                                                    .StrUpr = MakeUpper,
                                                    .SupportedLanguages = "en"}};
  handles.Install(&collation);
}

}  // namespace sim

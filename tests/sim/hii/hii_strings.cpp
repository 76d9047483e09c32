/*
 * Reads and edits the StringTables of the lists in the database, one table for each language. Each
 * method finds the list by its handle and then the table by its language, and nothing is cached
 * between calls. NewString gives out ids that hold for all languages of a list, which GetString
 * relies on to tell a missing translation from an unknown id.
 */
#include "tests/sim/hii/hii_strings.h"

#include <algorithm>

namespace sim {
namespace {

constexpr EFI_STRING_ID kLanguageNameId = 1;

// The tags must match exactly: "en" does not find "en-US". The pointer goes into the vector, so
// adding a language invalidates it.
StringTable* FindLanguage(PackageList& list, std::string_view language) {
  const auto found = std::ranges::find(list.languages, language, &StringTable::language);
  return found != list.languages.end() ? &*found : nullptr;
}

EFI_STRING_ID LastId(const StringTable& table) {
  return table.strings.empty() ? kLanguageNameId : table.strings.rbegin()->first;
}

}  // namespace

HiiStrings::HiiStrings(Handles& handles, HiiDatabase& database)
    : database_(database),
      protocol_{{.NewString = kMethod<&HiiStrings::NewString>,
                 .GetString = kMethod<&HiiStrings::GetString>,
                 .SetString = kMethod<&HiiStrings::SetString>,
                 .GetLanguages = kMethod<&HiiStrings::GetLanguages>,
                 .GetSecondaryLanguages = kAnswer<EFI_NOT_FOUND>},
                this} {
  handles.Install(protocol_.Get());
}

// An id is unique in the whole list: the other languages get an empty string under it.
EFI_STATUS HiiStrings::NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                                 const char16_t* languageName, const char16_t* text,
                                 const EFI_FONT_INFO* /*font*/) {
  if (id == nullptr || language == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  PackageList* list = database_.Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  EFI_STRING_ID last = kLanguageNameId;
  // The new id follows the highest one of all languages: with 7 in one table and 5 in another,
  // both get 8. In a list without strings the first id is 2, since 1 is kept for the language's
  // name.
  for (const StringTable& table : list->languages) last = std::max(last, LastId(table));
  // One more would wrap to 0, which GetString and SetString refuse as an id.
  if (last == UINT16_MAX) return EFI_OUT_OF_RESOURCES;
  if (FindLanguage(*list, language) == nullptr) {
    if (languageName == nullptr) return EFI_INVALID_PARAMETER;
    // A new language starts with its name alone. The loop below then adds the new string, while
    // the ids in between stay absent from this table.
    list->languages.push_back({language, {{kLanguageNameId, languageName}}});
  }
  *id = last + 1;
  for (StringTable& table : list->languages)
    table.strings[*id] = table.language == language ? text : u"";
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                 char16_t* text, size_t* size, EFI_FONT_INFO** font) {
  if (language == nullptr || id == 0 || size == nullptr || handle == nullptr ||
      (text == nullptr && *size != 0)) {
    return EFI_INVALID_PARAMETER;
  }
  PackageList* list = database_.Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  const auto hasString = [id](const StringTable& table) { return table.strings.contains(id); };
  const StringTable* table = FindLanguage(*list, language);
  if (table == nullptr || !hasString(*table)) {
    // The id exists in another language, or nowhere in the list.
    return std::ranges::any_of(list->languages, hasString) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
  }
  if (font != nullptr) *font = nullptr;
  // Not through a copy, which a SecretWatch would take for the driver's.
  const std::u16string& found = table->strings.at(id);
  // The terminator is copied and counted too: "OK" takes 6 bytes.
  return CopyOut(BytesOfRange(std::span(found.c_str(), found.size() + 1)), size, text);
}

EFI_STATUS HiiStrings::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                                 const char16_t* text, const EFI_FONT_INFO* /*font*/) {
  if (language == nullptr || id == 0 || text == nullptr) return EFI_INVALID_PARAMETER;
  PackageList* list = database_.Find(handle);
  StringTable* table = list != nullptr ? FindLanguage(*list, language) : nullptr;
  // An id in a gap below the last one is accepted and filled: with 1 and 8 present, 5 is created,
  // but 9 is refused.
  if (table == nullptr || id > LastId(*table)) return EFI_NOT_FOUND;
  table->strings[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size) {
  const PackageList* list = database_.Find(handle);
  if (list == nullptr || list->languages.empty()) return EFI_NOT_FOUND;
  std::string joined;
  for (const StringTable& table : list->languages) joined += table.language + ';';
  // The last semicolon becomes the terminator, as in "en-US;fr-FR". There is one to replace,
  // because an empty list has returned above.
  joined.back() = '\0';
  return CopyOut(TextBytes(joined), size, languages);
}

}  // namespace sim

// The strings of the driver's own package and of other drivers' forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/hii_services.h"
#include "resources/string_ids.h"

// Stands for gHiiHandle wherever a string is fetched.
inline const auto kOwnStrings = reinterpret_cast<EFI_HII_HANDLE>(UINTPTR_MAX);

// The id that the setters give when they fail.
inline constexpr EFI_STRING_ID kInvalidStringId = 0xFFFF;

// The languages of a package list, separated by ';'.
std::string GetHiiLanguages(EFI_HII_HANDLE handle);

// A string in `language`, by default the display language. Other languages stand in, so it is
// missing only when the package does not have it at all.
std::optional<std::u16string> FindHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                            std::string_view language = {});

// The same, empty when it is missing.
std::u16string GetHiiStringById(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                std::string_view language = {});

// One of the driver's own.
std::u16string GetString(StringId id, std::string_view language = {});

// In the package's best match for `language`, then for the display language, then for English.
EFI_STATUS GetHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                  std::string_view language, std::u16string& text);

// In the best match for what `PlatformLang` holds at this moment.
EFI_STATUS GetHiiStringBestLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string& text);

// Id 0 makes a new string. Returns the string's id.
EFI_STRING_ID SetHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                     std::string_view language, const std::u16string& text);

// These three work on every language of gLanguageTable that the package has.
EFI_STRING_ID NewHiiStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text);
void SetHiiStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::u16string& text);
// Also blanks the package's other languages, into which the firmware may have copied a secret.
void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);

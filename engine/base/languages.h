// The platform's language, and the matching of RFC 4646 codes. A list separates its codes by ';'.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kDefaultLanguage = "en-US";

// `PlatformLang` as it is stored now, or the default language.
std::string ReadPlatformLanguage();

// The language of all text: what `PlatformLang` held when it was first needed, until setup
// chooses another.
const std::string& GetDisplayLanguage();
void SetDisplayLanguage(std::string_view code);

std::vector<std::string_view> SplitLanguageList(std::string_view list);

// The supported code that serves the earliest wanted one: "en" is served by "en-US", and "en-US",
// failing itself, by "en" or "en-GB". Empty when none does.
std::string_view MatchLanguageList(std::string_view supported,
                                   std::initializer_list<std::string_view> wanted);

// The first supported code that begins with `wanted`, or else with ever fewer of its subtags.
std::string_view FindBestLanguage(std::string_view supported, std::string_view wanted);

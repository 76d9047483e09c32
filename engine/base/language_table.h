// The languages that the platform offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LANGUAGE_ENTRY {
  std::string code;  // "en-US"
  std::u16string wideCode;
  std::u16string name;  // in the language itself
  uint16_t nameId = 0;  // the name as a string of the driver's own package
};

// The language question's value is an index into this table.
extern std::vector<LANGUAGE_ENTRY> gLanguageTable;

// From `PlatformLangCodes`, else `PlatformLang`, else "en-US".
void BuildLanguageTable();

// The `Key####` hot keys, each of which boots one option.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KEY_OPTION_ENTRY {
  uint16_t scanCode;  // of all its keys, or-ed together
  char16_t unicodeChar;
  uint32_t shiftState;
  uint16_t bootOption;
  uint32_t bootOptionCrc;
};

extern std::vector<KEY_OPTION_ENTRY> gKeyOptions;

// Loads the hot keys among these global variables that are well formed and whose option is still
// the one they were made for.
void LoadKeyOptions(const std::vector<std::u16string>& names);

// Loads all hot keys, and announces in `BootOptionSupport` that they are honoured.
void BuildKeyOptionList();

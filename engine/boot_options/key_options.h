// The `Key####` hot keys, each of which boots one option.
#pragma once

#include <cstdint>
#include <vector>

struct KEY_OPTION_ENTRY {
  uint16_t scanCode;
  char16_t unicodeChar;
  uint32_t shiftState;
  uint16_t bootOption;
};

extern std::vector<KEY_OPTION_ENTRY> gKeyOptions;

// Adds `Key####` of that number, if it is well formed and its option is still the same.
void AddKeyOption(uint16_t number);

// Loads all hot keys, and announces in `BootOptionSupport` that they are honoured.
void BuildKeyOptionList();

// The numbered variables `Boot####`, `Driver####` and `Key####`. The operating system writes
// them, so each is checked whole before any of it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/boot_options/key_options.h"
#include "platform/runtime/buffer.h"

// The views point into the variable.
struct LOAD_OPTION {
  uint32_t attributes;
  std::u16string description;
  ByteView filePathList;  // begins with a well-formed device path
  ByteView optionalData;
};

std::optional<LOAD_OPTION> ParseLoadOption(ByteView variable);
std::optional<KEY_OPTION_ENTRY> ParseKeyOption(ByteView variable);

struct OPTION_VARIABLE {
  uint16_t number;
  std::u16string name;
};

// "Boot" and 10 give "Boot000A".
OPTION_VARIABLE NameOptionVariable(std::u16string_view prefix, uint16_t number);

// Those of `names` that are `prefix` and four hex digits in any case, one for each number.
std::vector<OPTION_VARIABLE> SelectOptionVariables(const std::vector<std::u16string>& names,
                                                   std::u16string_view prefix);

// Switches for the optional parts of the board: words such as "legacy-bios" or "name=value",
// separated by blanks. Under QEMU they come from the fw_cfg file "opt/zelt/options".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace board {

// Gives the options directly, as native tests do before the board starts.
void SetOptions(std::string_view options);

bool HasOption(std::string_view name);

// What follows "name="; empty for a bare name, nothing when the option is absent.
std::optional<std::string_view> GetOption(std::string_view name);

// The first 4 KB of a fw_cfg file; empty when there is none.
std::string ReadConfigFile(std::string_view name);

}  // namespace board

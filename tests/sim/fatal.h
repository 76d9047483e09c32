#pragma once

#include <string_view>

namespace sim {

// Ends the process with a stack trace, for a call that would hang or corrupt a real firmware.
[[noreturn]] void Fatal(std::string_view problem);

}  // namespace sim

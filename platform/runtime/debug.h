// Debug messages, in the dialect of AsciiPrint. They go to the board's DebugOutputProtocol.
#pragma once

#include "platform/runtime/ascii_print.h"

void DebugPrintVa(std::string_view format, FormatArguments arguments);

template <typename... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
  DebugPrintVa(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

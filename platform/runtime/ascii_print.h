// Formatted ASCII text in the UEFI print dialect, for network text and debug messages.
//   %a ASCII text   %s %S UTF-16 text   %c character   %g GUID   %t time   %r status
//   %d %u %x %X %p numbers, 32 bits wide unless with l or L; hexadecimal is upper case, and %X pads
//   with zeros. Flags are - + blank , and 0; a width and a precision may be given, or *.
#pragma once

#include <array>

#include "platform/runtime/format_argument.h"

std::string AsciiPrintVa(std::string_view format, FormatArguments arguments);

template <typename... Arguments>
std::string AsciiPrint(std::string_view format, const Arguments&... arguments) {
  return AsciiPrintVa(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

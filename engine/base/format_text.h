// Formatted UTF-16 text, in the framework's own small dialect:
//   %s UTF-16 text   %S %a ASCII text   %c character   %g %G GUID   %r status
//   %d %i %x %X numbers, 32 bits wide unless with l
// The only flag is 0, and a width (digits or *) pads numbers alone. Any other conversion, %u among
// them, prints its own letter and takes no argument.
#pragma once

#include <array>

#include "platform/runtime/format_argument.h"

std::u16string FormatTextVa(std::u16string_view format, FormatArguments arguments);

template <typename... Arguments>
std::u16string FormatText(std::u16string_view format, const Arguments&... arguments) {
  return FormatTextVa(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

// The same, cut to fit a field of `size` characters with its terminator. Size 0 sets no limit.
template <typename... Arguments>
std::u16string FormatTextN(size_t size, std::u16string_view format, const Arguments&... arguments) {
  return FormatText(format, arguments...).substr(0, size - 1);
}

// "EFI_NOT_FOUND"; empty for a status without a name.
std::string_view LookUpStatusName(EFI_STATUS status);

inline std::u16string FormatTwoDigits(int value) {
  return FormatText(value <= 9 ? u"0%d" : u"%d", value);
}

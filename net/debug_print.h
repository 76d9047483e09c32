// The stack's messages, in the dialect of AsciiPrint. They leave as debug status codes.
#pragma once

#include "platform/runtime/ascii_print.h"
#include "platform/runtime/buffer.h"

EFI_STATUS NetDebugPrintVa(std::string_view format, FormatArguments arguments);

// Never give it a password, nor a packet that holds one.
template <typename... Arguments>
EFI_STATUS NetDebugPrint(std::string_view format, const Arguments&... arguments) {
  return NetDebugPrintVa(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

// One line: the label, then the bytes in hexadecimal.
void NetDebugDump(std::string_view label, ByteView bytes);

// Passes a status on. A failure is logged first, and the format may show it with %r.
EFI_STATUS LogFailure(EFI_STATUS status, std::string_view format);

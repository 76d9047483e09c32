// The board's log, which is debug.log under QEMU.
#pragma once

#include <string_view>

#include "platform/runtime/ascii_print.h"
#include "platform/uefi/types.h"

namespace board {

void WriteLog(std::string_view text);

// One line, in the dialect of AsciiPrint.
template <typename... Arguments>
void Log(std::string_view format, const Arguments&... arguments) {
  WriteLog(AsciiPrint(format, arguments...) + '\n');
}

// Takes other drivers' debug text into the log, and their status codes as
// "status code TTTTTTTT VVVVVVVV" (type and value).
EFI_STATUS StartDebugLog();

}  // namespace board

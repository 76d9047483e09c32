#include "platform/runtime/debug.h"

#include "platform/protocols/debug_output.h"
#include "platform/uefi/services.h"

void DebugPrintVa(std::string_view format, FormatArguments arguments) {
  const auto* output = LocateProtocol<DebugOutputProtocol>();
  if (!output) return;
  const std::string text = AsciiPrintVa(format, arguments);
  output->Write(text.c_str(), text.size());
}

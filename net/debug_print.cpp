#include "net/debug_print.h"

#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"

namespace {

constexpr size_t kMaxMessageLength = 2007;
constexpr std::string_view kOverflowNotice = "... DEBUG BUFFER OVERFLOW!!!\n";

}  // namespace

EFI_STATUS NetDebugPrintVa(std::string_view format, FormatArguments arguments) {
  const auto* reporter = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  if (!reporter) return EFI_NOT_FOUND;
  std::string text = AsciiPrintVa(format, arguments);
  if (text.size() >= kMaxMessageLength) {
    text.resize(kMaxMessageLength - kOverflowNotice.size());
    text += kOverflowNotice;
  }
  const EFI_STATUS_CODE_STRING_DATA data{.String = text.c_str()};
  return reporter->ReportStatusCode(EFI_DEBUG_CODE, EFI_SOFTWARE_UNSPECIFIED, 0, nullptr, &data);
}

void NetDebugDump(std::string_view label, ByteView bytes) {
  std::string text(label);
  for (const uint8_t byte : bytes) {
    if (text.size() >= kMaxMessageLength) break;
    text += AsciiPrint("%x ", byte);
  }
  NetDebugPrint("%a\n", text);
}

EFI_STATUS LogFailure(EFI_STATUS status, std::string_view format) {
  if (IsError(status)) NetDebugPrint(format, status);
  return status;
}

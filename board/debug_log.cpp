#include "board/debug_log.h"

#include "platform/hw/hardware.h"
#include "platform/hw/io_ports.h"
#include "platform/protocols/debug_output.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"

namespace board {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

DebugOutputProtocol gDebugOutput{[](const char* text, size_t length) { WriteLog({text, length}); }};

const char* FindDebugText(uint32_t type, const void* data) {
  using STRING_DATA = EFI_STATUS_CODE_STRING_DATA;
  const auto* text = static_cast<const STRING_DATA*>(data);
  if (type != EFI_DEBUG_CODE || !text || text->Type != STRING_DATA::kType) return nullptr;
  return text->StringType == STRING_DATA::kAscii ? text->String : nullptr;
}

// Codes may be reported at any task priority and while memory is being handed over: no allocation.
EFI_STATUS LogStatusCode(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*,
                         const void* data) {
  if (const char* text = FindDebugText(type, data)) {
    WriteLog(text);
    return EFI_SUCCESS;
  }
  WriteLog("status code");
  for (const uint32_t number : {type, value}) {
    WriteLog(" ");
    for (int shift = 28; shift >= 0; shift -= 4)
      WriteLog(kHexDigits.substr(number >> shift & 15, 1));
  }
  WriteLog("\n");
  return EFI_SUCCESS;
}

// The host's interface where it has one, since callers use the first that they find.
EFI_STATUS_CODE_PROTOCOL* gHostProtocol;
EFI_STATUS_CODE_PROTOCOL gHostMembers;
EFI_STATUS_CODE_PROTOCOL gOwnProtocol{LogStatusCode};

// Runtime drivers go on reporting after the board's memory has been reclaimed.
void RestoreHostProtocol(EFI_EVENT, void*) { *gHostProtocol = gHostMembers; }

EFI_STATUS TakeStatusCodes() {
  gHostProtocol = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  if (!gHostProtocol) return InstallProtocol(&gOwnProtocol);
  EFI_EVENT event = nullptr;
  const EFI_STATUS status = gBS->CreateEvent(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY,
                                             RestoreHostProtocol, nullptr, &event);
  if (!IsError(status)) gHostMembers = std::exchange(*gHostProtocol, gOwnProtocol);
  return status;
}

}  // namespace

void WriteLog(std::string_view text) {
  for (const char character : text) WritePort8(kDebugPort, character);
}

EFI_STATUS StartDebugLog() {
  const EFI_STATUS status = InstallProtocol(&gDebugOutput);
  return IsError(status) ? status : TakeStatusCodes();
}

}  // namespace board

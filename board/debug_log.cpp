#include "board/debug_log.h"

#include "platform/hw/hardware.h"
#include "platform/protocols/debug_output.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"

namespace board {
namespace {

constexpr uint16_t kDebugPort = 0xE9;

DebugOutputProtocol gDebugOutput{[](const char* text, size_t length) { WriteLog({text, length}); }};

EFI_STATUS_CODE_PROTOCOL gStatusCodeLog{
    [](uint32_t type, uint32_t value, uint32_t, const EFI_GUID*, const void*) {
      Log("status code %08X %08X", type, value);
      return EFI_SUCCESS;
    }};

// Callers use the first instance that they find, so one of the host's has to make way. Its own
// drivers keep the pointer that they already have.
void RemoveHostStatusCodeProtocol() {
  for (EFI_HANDLE handle : LocateHandles<EFI_STATUS_CODE_PROTOCOL>()) {
    UninstallProtocol(handle, HandleProtocol<EFI_STATUS_CODE_PROTOCOL>(handle));
  }
}

}  // namespace

void WriteLog(std::string_view text) {
  for (const char character : text) WritePort8(kDebugPort, character);
}

EFI_STATUS StartDebugLog() {
  RemoveHostStatusCodeProtocol();
  const EFI_STATUS status = InstallProtocol(&gDebugOutput);
  return IsError(status) ? status : InstallProtocol(&gStatusCodeLog);
}

}  // namespace board

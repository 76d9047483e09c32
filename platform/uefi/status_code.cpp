#include "platform/uefi/status_code.h"

#include "platform/uefi/services.h"

EFI_STATUS ReportStatusCodeValue(uint32_t type, uint32_t value) {
  const auto* service = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  return service ? service->ReportStatusCode(type, value, 0, nullptr, nullptr) : EFI_NOT_FOUND;
}

#include "net/instances.h"

EFI_STATUS CreateInstance(ServiceChildBase& child, EFI_HANDLE device, EFI_HANDLE agent,
                          const INSTANCE_FAILURE_TEXTS& texts) {
  EFI_STATUS status = LogFailure(child.FindService(device), texts.noService);
  if (!IsError(status)) status = LogFailure(child.Create(), texts.notCreated);
  if (!IsError(status)) status = LogFailure(child.Open(agent), texts.notOpened);
  return status;
}

EFI_STATUS ListDevices(const EFI_GUID& service, size_t* count, EFI_HANDLE** handles,
                       std::string_view failureText) {
  return LogFailure(gBS->LocateHandleBuffer(ByProtocol, &service, nullptr, count, handles),
                    failureText);
}

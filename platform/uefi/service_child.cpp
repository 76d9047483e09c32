#include "platform/uefi/service_child.h"

EFI_STATUS ServiceChildBase::FindService(EFI_HANDLE device) {
  Destroy();
  return gBS->HandleProtocol(device, &serviceGuid_, reinterpret_cast<void**>(&service_));
}

EFI_STATUS ServiceChildBase::Create() {
  EFI_HANDLE child = nullptr;
  if (const EFI_STATUS status = service_->CreateChild(service_, &child); IsError(status)) {
    return status;
  }
  child_ = child;
  return child ? EFI_SUCCESS : EFI_LOAD_ERROR;
}

EFI_STATUS ServiceChildBase::Open(EFI_HANDLE agent) {
  void* found = nullptr;
  const EFI_STATUS status =
      gBS->OpenProtocol(child_, &protocolGuid_, &found, agent, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (IsError(status)) return status;
  agent_ = agent;
  interface_ = found;
  return found ? EFI_SUCCESS : EFI_LOAD_ERROR;
}

EFI_STATUS ServiceChildBase::OpenOn(EFI_HANDLE device) {
  EFI_STATUS status = FindService(device);
  if (!IsError(status)) status = Create();
  return IsError(status) ? status : Open(gImageHandle);
}

EFI_STATUS ServiceChildBase::Close() {
  interface_ = nullptr;
  if (!agent_) return EFI_SUCCESS;
  return gBS->CloseProtocol(child_, &protocolGuid_, std::exchange(agent_, nullptr), child_);
}

EFI_STATUS ServiceChildBase::Destroy() {
  Close();
  return child_ ? service_->DestroyChild(service_, std::exchange(child_, nullptr)) : EFI_SUCCESS;
}

EFI_STATUS Completion::Create(EFI_EVENT& event) {
  Close();
  Clear();
  const auto raise = [](EFI_EVENT, void* self) { static_cast<Completion*>(self)->done_ = true; };
  const EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, raise, this, &event);
  if (!IsError(status)) event_ = event;
  return status;
}

void Completion::Close() {
  if (event_) gBS->CloseEvent(std::exchange(event_, nullptr));
}

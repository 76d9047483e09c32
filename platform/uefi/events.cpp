#include "platform/uefi/events.h"

EFI_STATUS CreateTimer(EFI_EVENT& event, EFI_EVENT_NOTIFY notify, void* context,
                       EFI_TIMER_DELAY type, uint64_t time, EFI_TPL tpl) {
  event = nullptr;
  const uint32_t kind = EVT_TIMER | (notify ? EVT_NOTIFY_SIGNAL : 0);
  EFI_STATUS status = gBS->CreateEvent(kind, tpl, notify, context, &event);
  if (!IsError(status)) status = gBS->SetTimer(event, type, time);
  if (IsError(status)) CloseTimer(event);
  return status;
}

void CloseTimer(EFI_EVENT& event) {
  if (event) gBS->CloseEvent(event);
  event = nullptr;
}

EFI_STATUS WatchProtocol(EFI_EVENT& event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify,
                         void* context) {
  event = nullptr;
  void* registration = nullptr;
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, &event);
  if (!IsError(status)) status = gBS->RegisterProtocolNotify(&protocol, event, &registration);
  if (IsError(status)) CloseTimer(event);
  return status;
}

void SignalProtocolEvent(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  if (IsError(gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, nullptr))) return;
  gBS->UninstallProtocolInterface(handle, &guid, nullptr);
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  EFI_EVENT event = nullptr;
  const auto ignore = [](EFI_EVENT, void*) {};
  const EFI_STATUS status =
      gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, ignore, nullptr, &group, &event);
  if (IsError(status)) return status;
  gBS->SignalEvent(event);
  return gBS->CloseEvent(event);
}

EFI_TPL GetCurrentTpl() {
  const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(tpl);
  return tpl;
}

bool Deadline::Passed() {
  if (timer_ && gBS->CheckEvent(timer_) != EFI_NOT_READY) CloseTimer(timer_);
  return timer_ == nullptr;
}

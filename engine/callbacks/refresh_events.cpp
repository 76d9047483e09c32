#include "engine/callbacks/refresh_events.h"

#include <memory>

#include "engine/callbacks/driver_callbacks.h"
#include "engine/ports.h"
#include "engine/values/question_value.h"
#include "platform/uefi/events.h"

namespace {

struct REFRESH_EVENT {
  EFI_EVENT event = nullptr;
  CONTROL_INFO control;
};

std::vector<std::unique_ptr<REFRESH_EVENT>> gRefreshEvents;

void RefreshIdNotify(EFI_EVENT, void* context) {
  // The driver may withdraw its form, and this entry with it.
  const CONTROL_INFO control = static_cast<REFRESH_EVENT*>(context)->control;
  EFI_STATUS status = RefreshControlValue(control);
  if (control.interactive) {
    SaveOldQuestionValue(&control);
    status = CallQuestionCallback(control, CallbackRequest::Changing);
  }
  if (!IsError(status) && GetTextPageId() == control.pageId) RefreshTextApplication();
}

}  // namespace

EFI_STATUS RegisterRefreshIdEvent(const CONTROL_INFO& control) {
  const Opcode refreshId = control.question.FindDescendant(IfrOp::RefreshId);
  const EFI_GUID group = refreshId.As<EFI_IFR_GUID>().Guid;
  auto entry = std::make_unique<REFRESH_EVENT>(nullptr, control);
  if (!refreshId || IsError(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RefreshIdNotify,
                                               entry.get(), &group, &entry->event))) {
    return EFI_UNSUPPORTED;
  }
  gRefreshEvents.push_back(std::move(entry));
  return EFI_SUCCESS;
}

void CloseRefreshEvents(EFI_HII_HANDLE hiiHandle) {
  for (const auto& entry : gRefreshEvents) {
    if (entry->control.hiiHandle == hiiHandle) CloseTimer(entry->event);
  }
  std::erase_if(gRefreshEvents, [](const auto& entry) { return entry->event == nullptr; });
}

void CloseRefreshEvents() {
  for (const auto& entry : std::exchange(gRefreshEvents, {})) CloseTimer(entry->event);
}

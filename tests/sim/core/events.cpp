#include "tests/sim/core/events.h"

#include <algorithm>

#include "tests/sim/fatal.h"

namespace sim {
namespace {

constexpr Duration kTimerUnit = 100ns;
constexpr Duration kLongestTimer = 24h * 365;
constexpr Duration kLongestWait = 1h;

}  // namespace

EFI_TPL Events::RaiseTpl(EFI_TPL tpl) {
  if (tpl < tpl_ || tpl > TPL_HIGH_LEVEL) Fatal("RaiseTPL to a level below the current one");
  return std::exchange(tpl_, tpl);
}

void Events::RestoreTpl(EFI_TPL tpl) {
  if (tpl > tpl_) Fatal("RestoreTPL to a level above the current one");
  tpl_ = tpl;
  DispatchNotifies();
}

EFI_STATUS Events::CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                               EFI_EVENT* event) {
  const EFI_GUID* group = type == EVT_SIGNAL_EXIT_BOOT_SERVICES ? &kExitBootServicesGroup : nullptr;
  return CreateEventEx(type, tpl, notify, context, group, event);
}

EFI_STATUS Events::CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify,
                                 const void* context, const EFI_GUID* group, EFI_EVENT* event) {
  constexpr uint32_t kNotifyKinds = EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL;
  if (event == nullptr || (type & kNotifyKinds) == kNotifyKinds) return EFI_INVALID_PARAMETER;
  if ((type & kNotifyKinds) != 0 &&
      (notify == nullptr || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL)) {
    return EFI_INVALID_PARAMETER;
  }
  if (creationsLeft_ == 0) return EFI_OUT_OF_RESOURCES;
  --creationsLeft_;
  *event = NewToken();
  events_[*event] = {type, tpl, notify, const_cast<void*>(context),
                     group != nullptr ? std::optional(*group) : std::nullopt};
  return EFI_SUCCESS;
}

EFI_STATUS Events::SetTimer(EFI_EVENT event, EFI_TIMER_DELAY kind, uint64_t hundredsOfNanoseconds) {
  const Event* timer = Find(event);
  if (timer == nullptr || (timer->type & EVT_TIMER) == 0 || kind > TimerRelative)
    return EFI_INVALID_PARAMETER;
  clock_.Cancel(timer->alarm);
  if (kind == TimerCancel) return EFI_SUCCESS;
  const Duration delay =
      kTimerUnit * std::min<uint64_t>(hundredsOfNanoseconds, kLongestTimer / kTimerUnit);
  Arm(event, std::max(delay, Clock::kTick), kind == TimerPeriodic);
  return EFI_SUCCESS;
}

EFI_STATUS Events::WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  if (count == 0 || events == nullptr) return EFI_INVALID_PARAMETER;
  if (tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  for (const Duration end = clock_.Now() + kLongestWait; clock_.Now() < end; clock_.Tick()) {
    for (size_t i = 0; i < count; ++i) {
      const EFI_STATUS status = TakeSignal(events[i]);
      if (status == EFI_NOT_READY) continue;
      if (index != nullptr) *index = i;
      return status;
    }
  }
  Fatal("WaitForEvent waits for something that never comes");
}

EFI_STATUS Events::SignalEvent(EFI_EVENT event) {
  const Event* record = Find(event);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  if (const std::optional<EFI_GUID> group = record->group) {
    SignalGroup(*group);
  } else {
    MarkSignalled(event);
    DispatchNotifies();
  }
  return EFI_SUCCESS;
}

void Events::SignalGroup(const EFI_GUID& group) {
  for (const auto& [event, record] : events_) {
    if (record.group == group) MarkSignalled(event);
  }
  DispatchNotifies();
}

EFI_STATUS Events::CloseEvent(EFI_EVENT event) {
  const Event* record = Find(event);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  clock_.Cancel(record->alarm);
  std::erase(pendingNotifies_, event);
  events_.erase(event);
  return EFI_SUCCESS;
}

EFI_STATUS Events::CheckEvent(EFI_EVENT event) {
  const EFI_STATUS status = TakeSignal(event);
  if (status == EFI_NOT_READY) clock_.Tick();
  return status;
}

Events::Event* Events::Find(EFI_EVENT event) {
  if (event == nullptr) return nullptr;
  const auto found = events_.find(event);
  if (found == events_.end()) Fatal("use of an event that is closed, or never was one");
  return &found->second;
}

void Events::Arm(EFI_EVENT event, Duration delay, bool periodic) {
  events_.at(event).alarm = clock_.After(delay, [=, this] {
    if (periodic) Arm(event, delay, true);
    SignalEvent(event);
  });
}

void Events::MarkSignalled(EFI_EVENT event) {
  Event& record = events_.at(event);
  record.signalled = true;
  if ((record.type & EVT_NOTIFY_SIGNAL) != 0) QueueNotify(event);
}

void Events::QueueNotify(EFI_EVENT event) {
  if (std::ranges::count(pendingNotifies_, event) == 0) pendingNotifies_.push_back(event);
}

void Events::DispatchNotifies() {
  const EFI_TPL interrupted = tpl_;
  while (!pendingNotifies_.empty()) {
    const auto next = std::ranges::max_element(
        pendingNotifies_, {}, [this](EFI_EVENT event) { return events_.at(event).tpl; });
    EFI_EVENT event = *next;
    Event& record = events_.at(event);
    if (record.tpl <= interrupted) return;
    pendingNotifies_.erase(next);
    if ((record.type & EVT_NOTIFY_SIGNAL) != 0) record.signalled = false;
    tpl_ = record.tpl;
    record.notify(event, record.context);
    tpl_ = interrupted;
  }
}

EFI_STATUS Events::TakeSignal(EFI_EVENT event) {
  const Event* record = Find(event);
  if (record == nullptr || (record->type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  if (!record->signalled && (record->type & EVT_NOTIFY_WAIT) != 0) {
    QueueNotify(event);
    DispatchNotifies();
  }
  return std::exchange(Find(event)->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

}  // namespace sim

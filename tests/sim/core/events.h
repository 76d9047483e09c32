// Events, event groups, timers and task priority levels.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/sim/core/clock.h"

namespace sim {

class Events : Pinned {
 public:
  explicit Events(Clock& clock) : clock_(clock) {}

  EFI_TPL Tpl() const { return tpl_; }
  size_t LiveEvents() const { return events_.size(); }
  bool Exists(EFI_EVENT event) const { return events_.contains(event); }
  void SignalGroup(const EFI_GUID& group);
  // Lets `successes` more events be created and refuses all after them.
  void FailAfter(size_t successes) { creationsLeft_ = successes; }

  EFI_TPL RaiseTpl(EFI_TPL tpl);
  void RestoreTpl(EFI_TPL tpl);
  EFI_STATUS CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                         EFI_EVENT* event);
  EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                           const EFI_GUID* group, EFI_EVENT* event);
  EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY kind, uint64_t hundredsOfNanoseconds);
  EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* events, size_t* index);
  EFI_STATUS SignalEvent(EFI_EVENT event);
  EFI_STATUS CloseEvent(EFI_EVENT event);
  EFI_STATUS CheckEvent(EFI_EVENT event);

 private:
  struct Event {
    uint32_t type;
    EFI_TPL tpl;
    EFI_EVENT_NOTIFY notify;
    void* context;
    std::optional<EFI_GUID> group;
    bool signalled = false;
    Clock::Alarm alarm{};
  };

  Event* Find(EFI_EVENT event);
  void Arm(EFI_EVENT event, Duration delay, bool periodic);
  void MarkSignalled(EFI_EVENT event);
  void QueueNotify(EFI_EVENT event);
  void DispatchNotifies();
  EFI_STATUS TakeSignal(EFI_EVENT event);

  Clock& clock_;
  EFI_TPL tpl_ = TPL_APPLICATION;
  std::map<EFI_EVENT, Event> events_;
  std::vector<EFI_EVENT> pendingNotifies_;
  size_t creationsLeft_ = SIZE_MAX;
};

inline constexpr EFI_GUID kExitBootServicesGroup = "27ABF055-B1B8-4C26-8048-748F37BAA2DF"_guid;

}  // namespace sim

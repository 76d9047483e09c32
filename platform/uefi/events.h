// Timers, events and task priority.
#pragma once

#include "platform/uefi/services.h"

constexpr EFI_GUID EFI_EVENT_GROUP_READY_TO_BOOT = "7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B"_guid;

// Timer periods count units of 100 ns.
constexpr uint64_t kTimerMillisecond = 10'000;
constexpr uint64_t kTimerSecond = 1000 * kTimerMillisecond;

// Creates and arms a timer; `notify` may be null. On failure `event` is null.
EFI_STATUS CreateTimer(EFI_EVENT& event, EFI_EVENT_NOTIFY notify, void* context,
                       EFI_TIMER_DELAY type, uint64_t time, EFI_TPL tpl = TPL_CALLBACK);

// Closes any event that is not null, and clears it.
void CloseTimer(EFI_EVENT& event);

// Has `notify` called at TPL_CALLBACK whenever the protocol is installed. On failure `event` is
// null.
EFI_STATUS WatchProtocol(EFI_EVENT& event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify,
                         void* context = nullptr);

// Tells other drivers of an occurrence: wakes all that watch `guid`, and leaves nothing installed.
void SignalProtocolEvent(const EFI_GUID& guid);

EFI_STATUS SignalEventGroup(const EFI_GUID& group);

EFI_TPL GetCurrentTpl();

// A time limit for a polling loop. One that the firmware cannot arm has already passed.
class Deadline {
 public:
  explicit Deadline(uint64_t time) { CreateTimer(timer_, nullptr, nullptr, TimerRelative, time); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  ~Deadline() { CloseTimer(timer_); }

  bool Passed();

 private:
  EFI_EVENT timer_ = nullptr;
};

// Drops to TPL_APPLICATION for a scope, so that timers fire while it waits.
class ScopedApplicationTpl {
 public:
  ScopedApplicationTpl() : saved_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) {
    gBS->RestoreTPL(TPL_APPLICATION);
  }
  ScopedApplicationTpl(const ScopedApplicationTpl&) = delete;
  ScopedApplicationTpl& operator=(const ScopedApplicationTpl&) = delete;
  ~ScopedApplicationTpl() { gBS->RaiseTPL(saved_); }

 private:
  EFI_TPL saved_;
};

// Keeps notify functions up to the given level from running for a scope.
class ScopedRaisedTpl {
 public:
  explicit ScopedRaisedTpl(EFI_TPL tpl) : saved_(gBS->RaiseTPL(tpl)) {}
  ScopedRaisedTpl(const ScopedRaisedTpl&) = delete;
  ScopedRaisedTpl& operator=(const ScopedRaisedTpl&) = delete;
  ~ScopedRaisedTpl() { gBS->RestoreTPL(saved_); }

 private:
  EFI_TPL saved_;
};

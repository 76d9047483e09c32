#include "gui/animation/timer_manager.h"

#include <algorithm>

#include "gui/core/singleton.h"

namespace {

constexpr TimerHandle kViewTimer = 0;
constexpr TimerHandle kCallbackTimer = 0x80000000;

}  // namespace

CTimerManager& GetTimerManager() { return Singleton<CTimerManager>::Get(); }

CTimerManager::CTimerManager() { GetUiSystem().AddTickListener(this, kTickMs); }

TimerHandle CTimerManager::Add(Table& table, TIMER timer, TimerHandle kind) {
  const auto slot = std::ranges::find(table, 0, &TIMER::period);
  if (slot == table.end() || timer.period <= 0) return kNoTimer;
  timer.countdown = timer.period;
  *slot = timer;
  return kind | static_cast<TimerHandle>(slot - table.begin());
}

TimerHandle CTimerManager::AddCallbackTimer(CTickListener* listener, int32_t periodTicks) {
  return Add(callbackTimers_, {.period = periodTicks, .listener = listener}, kCallbackTimer);
}

TimerHandle CTimerManager::AddViewTimer(CView* view, int32_t periodTicks, int32_t timerId) {
  return Add(viewTimers_, {.period = periodTicks, .view = view, .id = timerId}, kViewTimer);
}

void CTimerManager::SetTimerView(TimerHandle timer, CView* view) {
  if (timer < viewTimers_.size()) viewTimers_[timer].view = view;
}

void CTimerManager::RemoveTimer(TimerHandle timer) {
  Table& table = (timer & kCallbackTimer) ? callbackTimers_ : viewTimers_;
  const size_t slot = timer & ~kCallbackTimer;
  if (slot < table.size()) table[slot] = {};
}

bool CTimerManager::TIMER::Tick() {
  if (period == 0 || --countdown != 0) return false;
  countdown = period;
  return true;
}

void CTimerManager::OnTick() {
  for (TIMER& timer : viewTimers_) {
    if (timer.Tick() && timer.view) timer.view->OnTimer(timer.id);
  }
  for (TIMER& timer : callbackTimers_) {
    if (timer.Tick()) timer.listener->OnTick();
  }
}

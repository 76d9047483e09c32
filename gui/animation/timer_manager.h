#pragma once

#include <array>
#include <cstdint>

#include "gui/core/ref.h"
#include "gui/core/ui_system.h"
#include "gui/view/view.h"

// Callback timers have the top bit set; view timers are plain slot numbers.
using TimerHandle = uint32_t;
inline constexpr TimerHandle kNoTimer = 0xFFFFFFFF;

// Periodic timers in ticks of 100 ms, run from the loops. A period is at least one tick.
class CTimerManager final : public CTickListener {
 public:
  static constexpr int32_t kTickMs = 100;

  CTimerManager();

  // Both give kNoTimer when their table is full. A listener must remove its timer before it dies.
  TimerHandle AddCallbackTimer(CTickListener* listener, int32_t periodTicks);
  // Calls the view's OnTimer. When the view dies the timer falls silent but keeps its slot.
  TimerHandle AddViewTimer(CView* view, int32_t periodTicks, int32_t timerId = 0);
  void SetTimerView(TimerHandle timer, CView* view);
  // Nothing for kNoTimer.
  void RemoveTimer(TimerHandle timer);

  void OnTick() override;

 private:
  struct TIMER {
    int32_t period = 0;  // 0 while the slot is free
    int32_t countdown = 0;
    CTickListener* listener = nullptr;
    WeakRef<CView> view = {};
    int32_t id = 0;

    bool Tick();
  };
  using Table = std::array<TIMER, 64>;

  static TimerHandle Add(Table& table, TIMER timer, TimerHandle kind);

  Table viewTimers_;
  Table callbackTimers_;
};

CTimerManager& GetTimerManager();

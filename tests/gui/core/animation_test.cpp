/*
 * Moves a simulated clock by hand and checks the counter conversions, animations, timers and
 * delegates that depend on it or on the passes. The fixture is itself the listener: the callbacks
 * store the latest progress and count ends and ticks. ProgressAfter advances the clock and fires
 * at most one Animate event, so an animation sees each span as a single jump. Timers are served by
 * whole passes, and delegates wait until their queue is run.
 */
#include "gui/animation/animation.h"

#include "gui/animation/delegate.h"
#include "gui/animation/timer_manager.h"
#include "gui/core/clock.h"
#include "tests/gui/core/probe.h"
#include "tests/gui/gui_test.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class Time : public GuiTest, public CAnimationListener, public CTickListener {
 protected:
  void OnProgress(int32_t, double t) override { progress = t; }
  void OnEnd(int32_t) override {
    ++ends;
    // Destroys the animation that is making this call, if it is the doomed one; for the others the
    // pointer is empty and nothing happens.
    doomed.reset();
  }
  void OnTick() override { ++ticks; }

  double ProgressAfter(sim::Duration span) {
    machine.clock.Advance(span);
    // Nothing fires for a stopped animation, so the caller gets the old progress again.
    GetUiSystem().FireIfRequested(UiEvent::Animate);
    return progress;
  }

  double progress = -1;
  int ends = 0;
  int ticks = 0;
  std::unique_ptr<CAnimation> doomed;
};

TEST_F(Time, TheClockDoesNotOverflowAfterYears) {
  constexpr uint64_t kSeconds = 3ull * 365 * 24 * 3600;
  ASSERT_EQ(GetTscRate(), sim::Clock::kCounterRate);
  // Three years and 750 ms. Multiplying such a counter by 1,000,000,000 before dividing by the
  // rate would overflow 64 bits.
  const uint64_t counter = GetTscRate() * kSeconds + GetTscRate() / 4 * 3;
  EXPECT_EQ(TscToMilliseconds(counter), kSeconds * 1000 + 750);
  EXPECT_EQ(TscToNanoseconds(counter), kSeconds * 1'000'000'000 + 750'000'000);
}

TEST_F(Time, AnAnimationFollowsTheClockAndResumesWhereItStopped) {
  CAnimation animation(this, 500, EaseOutQuad);
  animation.StartAnimation();
  // Half the time gives 1 - 0.5² = 0.75. The two stopped seconds do not count, so 125 ms more
  // makes three quarters of the time: 1 - 0.25² = 0.9375.
  EXPECT_NEAR(ProgressAfter(250ms), 0.75, 0.01);
  animation.Stop();
  EXPECT_NEAR(ProgressAfter(2s), 0.75, 0.01);
  animation.Resume();
  EXPECT_NEAR(ProgressAfter(125ms), 0.9375, 0.01);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(ProgressAfter(1s), 1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(GetUiSystem().IsRequested(UiEvent::Animate));
}

TEST_F(Time, APingPongTurnsRoundAtEachEndUntilItsOwnerDestroysIt) {
  CAnimation animation(this, 50, EaseLinear);
  animation.SetPingPong(true);
  animation.StartAnimation();
  // The 10 ms beyond the end are not carried into the way back: progress stops at exactly 1, and
  // the next 10 of 50 ms bring it to 0.8.
  EXPECT_EQ(ProgressAfter(60ms), 1.0);
  EXPECT_NEAR(ProgressAfter(10ms), 0.8, 0.03);
  EXPECT_EQ(ProgressAfter(50ms), 0.0);
  EXPECT_EQ(ends, 2);
  animation.Stop();

  doomed = std::make_unique<CAnimation>(this, 50, EaseLinear);
  doomed->SetPingPong(true);
  doomed->StartAnimation();
  // OnEnd deletes the animation at its first turn, so it must not go on to start the way back.
  ProgressAfter(60ms);
  EXPECT_FALSE(GetAnimationManager().IsAnyRunning());
}

TEST_F(Time, TimersCatchUpWithoutDriftAndTheirTablesFillUp) {
  Settle();
  CTimerManager& timers = GetTimerManager();
  // An interval of 3 is 300 ms, so ticks are due at 300, 600 and 900. At 910 the third must have
  // come; counted from the late pass at 650, it would be due only at 950.
  const TimerHandle everyThird = timers.AddCallbackTimer(this, 3);
  EXPECT_EQ(everyThird, 0x80000000);
  machine.clock.Advance(650ms);
  GetUiSystem().RunPass();
  EXPECT_EQ(ticks, 2);
  machine.clock.Advance(260ms);
  GetUiSystem().RunPass();
  EXPECT_EQ(ticks, 3);

  // Together with the first timer these fill all 64 places, so the next request gets kNoTimer,
  // which can be passed to RemoveTimer without effect.
  for (int i = 1; i < 64; ++i) timers.AddCallbackTimer(this, 1000);
  EXPECT_EQ(timers.AddCallbackTimer(this, 1), kNoTimer);
  timers.RemoveTimer(kNoTimer);
  timers.RemoveTimer(everyThird);
  RunFor(400ms);
  EXPECT_EQ(ticks, 3);
}

TEST_F(Time, DelegatesRunOncePerPostUntilNoneIsLeftAndNotForADeadOwner) {
  Probe::Log log;
  Probe* owner = Create<Probe>(Root(), "owner", log);
  CView* watched = AddView(Root(), 0, 0, 10, 10);
  // Setting X inside the handler posts it once more; the condition stops that at 3. Two changes
  // before the run give one call, which sees the latest value, 9.
  watched->AddListener(owner, kXChanged, [&] {
    log.push_back("x " + std::to_string(watched->GetX()));
    if (watched->GetX() > 3) watched->SetX(3);
  });
  watched->SetX(8);
  watched->SetX(9);
  watched->SetY(9);
  GetDelegateQueue().RunPendingDelegates();
  EXPECT_THAT(log.Take(), ElementsAre("x 9", "x 3"));

  watched->BringToFront();  // shares a bit with kXChanged
  GetDelegateQueue().RunPendingDelegates();
  EXPECT_THAT(log.Take(), ElementsAre("x 3"));

  // The call is already posted when its owner is destroyed, and must be dropped.
  watched->SetX(1);
  Root()->RemoveChild(owner->GetView());
  GetDelegateQueue().RunPendingDelegates();
  EXPECT_THAT(log, testing::IsEmpty());
}

}  // namespace

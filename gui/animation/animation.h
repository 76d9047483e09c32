#pragma once

#include <array>
#include <cstdint>

#include "gui/core/ui_system.h"

using Easing = double (*)(double t);
inline double EaseLinear(double t) { return t; }
inline double EaseOutQuad(double t) { return t * (2 - t); }
inline double EaseInCubic(double t) { return t * t * t; }

// The point at t on the way from start to end, truncated.
inline int32_t Interpolate(int32_t start, int32_t end, double t) {
  return static_cast<int32_t>((end - start) * t + start);
}

class CAnimationListener {
 public:
  virtual void OnStart(int32_t /*id*/) {}
  virtual void OnEnd(int32_t /*id*/) {}
  // t is the eased progress, from 0 to 1.
  virtual void OnProgress(int32_t id, double t) = 0;

 protected:
  ~CAnimationListener() = default;
};

// Drives its target by the clock, once per loop pass. Keep it as a member of the target: it
// unregisters itself when it dies, even in the middle of a callback.
class CAnimation {
 public:
  CAnimation(CAnimationListener* target, uint32_t durationMs, Easing easing, int32_t id = 0)
      : target_(target), durationMs_(durationMs), easing_(easing), id_(id) {}
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;
  ~CAnimation();

  void SetDuration(uint32_t durationMs) { durationMs_ = durationMs; }
  void SetDelay(uint32_t delayMs) { delayMs_ = delayMs; }
  void SetEasing(Easing easing) { easing_ = easing; }
  void SetRepeat(bool on) { repeat_ = on; }
  // At each end the animation turns round and runs again.
  void SetPingPong(bool on) { pingPong_ = on; }
  void SetReversed(bool on) { reversed_ = on; }
  bool IsReversed() const { return reversed_; }
  bool IsRunning() const { return running_; }
  double GetProgress() const { return progress_; }  // before easing

  // Runs from the beginning.
  void StartAnimation();
  // Stops without OnEnd.
  void Stop();
  // Goes on from where Stop left it.
  void Resume();

 private:
  friend class CAnimationManager;

  CAnimationListener* target_;
  uint32_t durationMs_;
  Easing easing_;
  int32_t id_;
  uint32_t delayMs_ = 0;
  uint64_t startMs_ = 0;
  uint64_t stopMs_ = 0;
  double progress_ = 0;
  bool repeat_ = false;
  bool pingPong_ = false;
  bool reversed_ = false;
  bool running_ = false;
  bool everStarted_ = false;
};

// Advances the running animations on the loop's animation event, and keeps that event coming.
class CAnimationManager final : public CEventListener {
 public:
  CAnimationManager();

  // With all slots taken the animation stays unregistered and does not advance.
  void Register(CAnimation* animation);
  void Unregister(const CAnimation* animation);
  bool IsAnyRunning() const;

  void OnEvent(UiEvent kind) override;

 private:
  void Advance(size_t slot, uint64_t nowMs);

  std::array<CAnimation*, 400> animations_{};
};

CAnimationManager& GetAnimationManager();

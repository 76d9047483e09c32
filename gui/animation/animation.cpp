#include "gui/animation/animation.h"

#include <algorithm>
#include <utility>

#include "gui/core/clock.h"
#include "gui/core/singleton.h"

CAnimation::~CAnimation() {
  CAnimationManager* manager = Singleton<CAnimationManager>::Find();
  if (everStarted_ && manager) manager->Unregister(this);
}

void CAnimation::StartAnimation() {
  startMs_ = NowMilliseconds();
  running_ = true;
  everStarted_ = true;
  GetAnimationManager().Register(this);
  if (target_) target_->OnStart(id_);
}

void CAnimation::Stop() {
  if (std::exchange(running_, false)) stopMs_ = NowMilliseconds();
}

void CAnimation::Resume() {
  if (!everStarted_ || std::exchange(running_, true)) return;
  startMs_ += NowMilliseconds() - stopMs_;
  GetAnimationManager().Register(this);
}

CAnimationManager& GetAnimationManager() { return Singleton<CAnimationManager>::Get(); }

CAnimationManager::CAnimationManager() { GetUiSystem().AddEventListener(this, UiEvent::Animate); }

void CAnimationManager::Register(CAnimation* animation) {
  auto slot = std::ranges::find(animations_, animation);
  if (slot == animations_.end()) slot = std::ranges::find(animations_, nullptr);
  if (slot != animations_.end()) *slot = animation;
  GetUiSystem().Request(UiEvent::Animate);
}

void CAnimationManager::Unregister(const CAnimation* animation) {
  std::ranges::replace(animations_, animation, nullptr);
}

bool CAnimationManager::IsAnyRunning() const {
  return std::ranges::any_of(animations_, [](const CAnimation* a) { return a && a->running_; });
}

void CAnimationManager::OnEvent(UiEvent) {
  const uint64_t now = NowMilliseconds();
  for (size_t slot = 0; slot < animations_.size(); ++slot) {
    if (animations_[slot] && animations_[slot]->running_) Advance(slot, now);
  }
  if (IsAnyRunning()) GetUiSystem().Request(UiEvent::Animate);
}

// A callback may destroy the animation, which empties its slot.
void CAnimationManager::Advance(size_t slot, uint64_t nowMs) {
  CAnimation* const animation = animations_[slot];
  CAnimationListener* const target = animation->target_;
  const uint64_t beginMs = animation->startMs_ + animation->delayMs_;
  if (nowMs < beginMs) return;

  const bool ended = nowMs - beginMs >= animation->durationMs_;
  const double t = ended ? 1.0 : static_cast<double>(nowMs - beginMs) / animation->durationMs_;
  animation->progress_ = animation->reversed_ ? 1.0 - t : t;
  if (target) target->OnProgress(animation->id_, animation->easing_(animation->progress_));
  if (!ended || animations_[slot] != animation) return;

  if (target) target->OnEnd(animation->id_);
  if (animations_[slot] != animation) return;
  if (animation->pingPong_) animation->reversed_ = !animation->reversed_;
  if (animation->pingPong_ || animation->repeat_) {
    animation->startMs_ = NowMilliseconds();
  } else {
    animation->Stop();
  }
}

#pragma once

#include <functional>

#include "gui/animation/animation.h"
#include "gui/widgets/widget.h"

// Moves a view between two points, slowly at first.
class CViewMover final : private CAnimationListener {
 public:
  explicit CViewMover(uint32_t durationMs, std::function<void()> onEnd = {})
      : animation_(this, durationMs, EaseInCubic), onEnd_(std::move(onEnd)) {}

  void Start(CView* view, VIEW_POINT from, VIEW_POINT to);
  // From where the view is now.
  void Start(CView* view, VIEW_POINT to) { Start(view, {view->GetX(), view->GetY()}, to); }
  void Stop() { animation_.Stop(); }
  bool IsRunning() const { return animation_.IsRunning(); }

 private:
  void OnProgress(int32_t id, double t) override;
  void OnEnd(int32_t id) override;

  CAnimation animation_;
  std::function<void()> onEnd_;
  WeakRef<CView> view_;
  VIEW_POINT from_;
  VIEW_POINT to_;
};

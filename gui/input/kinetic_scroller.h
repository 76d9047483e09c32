#pragma once

#include "gui/animation/animation.h"
#include "gui/input/drag_trackers.h"

// Drags a view and lets it glide to rest after the release. Drag and glide share view and limits.
class CKineticScroller final : private CAnimationListener {
 public:
  explicit CKineticScroller(DragAxes axes);

  void SetView(CView* view) { tracker_.SetView(view); }
  const DRAG_LIMITS& GetLimits() const { return tracker_.GetLimits(); }
  void SetLimits(const DRAG_LIMITS& limits) { tracker_.SetLimits(limits); }
  CMoveTracker& GetTracker() { return tracker_; }
  // The glide ends on a multiple of the step; 0 leaves that axis free.
  void SetSnapSteps(int32_t x, int32_t y);

  void Begin();  // on the press
  void Fling();  // on the release
  void Stop() { animation_.Stop(); }

 private:
  struct GLIDE {
    int32_t start = 0;
    int32_t target = 0;
    int32_t step = 0;

    // Returns the seconds until the axis comes to rest.
    float Aim(int32_t position, int32_t velocity);
    int32_t At(double t) const;
  };

  void OnProgress(int32_t id, double t) override;

  CMoveTracker tracker_;
  CAnimation animation_;
  GLIDE x_;
  GLIDE y_;
};

#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/core/ref.h"
#include "gui/input/pointer_listener.h"
#include "gui/view/view.h"

enum class DragAxes { Horizontal = 0, Vertical = 1, Both = 2 };

// Bounds of a dragged position or size. Where they cross, the maximum wins.
struct DRAG_LIMITS {
  std::optional<int32_t> minX = {};
  std::optional<int32_t> minY = {};
  std::optional<int32_t> maxX = {};
  std::optional<int32_t> maxY = {};

  int32_t ClampX(int32_t x) const;
  int32_t ClampY(int32_t y) const;
};

// Follows the pointer from Begin (a left press) to End (the release). A tracker may die in between,
// and so may its view. A copy has the same settings but is not tracking.
class CDragTracker : public CPointerListener {
 public:
  CView* GetView() const { return view_; }
  void SetView(CView* view) { view_ = view; }
  DragAxes GetAxes() const { return axes_; }
  void SetAxes(DragAxes axes) { axes_ = axes; }
  const DRAG_LIMITS& GetLimits() const { return limits_; }
  void SetLimits(const DRAG_LIMITS& limits) { limits_ = limits; }
  // Whether a drag is under way.
  bool IsRegistered() const;

 protected:
  CDragTracker() = default;
  CDragTracker(const CDragTracker&) = default;
  CDragTracker& operator=(const CDragTracker&) = default;
  ~CDragTracker();

  void Register();
  void Unregister();

  int32_t pressX_ = 0;
  int32_t pressY_ = 0;

 private:
  WeakRef<CView> view_;
  DragAxes axes_ = DragAxes::Both;
  DRAG_LIMITS limits_;
};

// Moves a view with the pointer and measures the pointer's velocity.
class CMoveTracker final : public CDragTracker {
 public:
  void Begin();
  void Move(int32_t x, int32_t y) override;
  void End();

  // For a scroll bar's thumb: the view moves against the pointer, in proportion to its height.
  void SetInverseDrag(bool on) { inverseDrag_ = on; }
  // Pixels per second at the last End; 0 after a short drag.
  double GetVelocityX() const { return release_.x; }
  double GetVelocityY() const { return release_.y; }
  // Clamps the position and applies it along the tracker's axes.
  void PlaceView(int32_t x, int32_t y);

 private:
  struct VELOCITY {
    double x = 0;
    double y = 0;
  };

  void Sample(int32_t x, int32_t y);

  bool inverseDrag_ = false;
  int32_t grabX_ = 0;
  int32_t grabY_ = 0;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
  uint64_t lastTicks_ = 0;
  uint32_t sampleCount_ = 0;
  std::array<VELOCITY, 5> samples_;
  VELOCITY release_;
};

// Resizes a view with the pointer; the limits bound its width and height.
class CResizeTracker final : public CDragTracker {
 public:
  void Begin();
  void Move(int32_t x, int32_t y) override;
  void End() { Unregister(); }

 private:
  int32_t pressWidth_ = 0;
  int32_t pressHeight_ = 0;
};

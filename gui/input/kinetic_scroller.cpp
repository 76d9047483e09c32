#include "gui/input/kinetic_scroller.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float kDeceleration = 1400.0f;  // pixels per second squared
constexpr float kShortestGlideSeconds = 0.5f;
constexpr double kMillisecondsPerSecond = 1000.0;
// Samples taken microseconds apart give speeds whose glide would overflow the coordinates.
constexpr double kTopSpeed = 100'000.0;

int32_t WholeSpeed(double velocity) {
  return static_cast<int32_t>(std::clamp(velocity, -kTopSpeed, kTopSpeed));
}

}  // namespace

CKineticScroller::CKineticScroller(DragAxes axes) : animation_(this, 0, EaseOutQuad) {
  tracker_.SetAxes(axes);
}

void CKineticScroller::SetSnapSteps(int32_t x, int32_t y) {
  x_.step = x;
  y_.step = y;
}

void CKineticScroller::Begin() {
  animation_.Stop();
  tracker_.Begin();
}

void CKineticScroller::Fling() {
  tracker_.End();
  const CView* view = tracker_.GetView();
  const int32_t vx = WholeSpeed(tracker_.GetVelocityX());
  const int32_t vy = WholeSpeed(tracker_.GetVelocityY());
  const bool moving = (vx != 0 && tracker_.GetAxes() != DragAxes::Vertical) ||
                      (vy != 0 && tracker_.GetAxes() != DragAxes::Horizontal);
  if (!view || !moving) return;

  const float seconds =
      std::max({x_.Aim(view->GetX(), vx), y_.Aim(view->GetY(), vy), kShortestGlideSeconds});
  animation_.SetDuration(static_cast<uint32_t>(seconds * kMillisecondsPerSecond));
  animation_.StartAnimation();
}

void CKineticScroller::OnProgress(int32_t, double t) { tracker_.PlaceView(x_.At(t), y_.At(t)); }

float CKineticScroller::GLIDE::Aim(int32_t position, int32_t velocity) {
  const int32_t sign = velocity < 0 ? -1 : 1;
  const float seconds = std::abs(velocity) / kDeceleration;
  start = position;
  target = static_cast<int32_t>(velocity * seconds + start -
                                sign * kDeceleration * seconds * seconds * 0.5);
  if (const int32_t grid = sign * step) target = grid * ((target + grid / 2) / grid);
  return seconds;
}

int32_t CKineticScroller::GLIDE::At(double t) const { return Interpolate(start, target, t); }

#include "gui/input/drag_trackers.h"

#include <algorithm>
#include <cstdlib>

#include "gui/core/clock.h"
#include "gui/core/singleton.h"
#include "gui/core/ui_system.h"
#include "platform/hw/hardware.h"

namespace {

// The pointer travel that moves an inversely dragged view by its own height.
constexpr int32_t kInverseDragTravel = 456;
// A drag no longer than this on both axes has no release velocity.
constexpr int32_t kShortDrag = 10;
constexpr double kNanosecondsPerMillisecond = 1'000'000.0;
constexpr double kMillisecondsPerSecond = 1000.0;

int32_t Clamp(int32_t value, std::optional<int32_t> minimum, std::optional<int32_t> maximum) {
  if (minimum) value = std::max(value, *minimum);
  return maximum ? std::min(value, *maximum) : value;
}

}  // namespace

int32_t DRAG_LIMITS::ClampX(int32_t x) const { return Clamp(x, minX, maxX); }

int32_t DRAG_LIMITS::ClampY(int32_t y) const { return Clamp(y, minY, maxY); }

CDragTracker::~CDragTracker() { Unregister(); }

bool CDragTracker::IsRegistered() const { return GetUiSystem().HasPointerListener(this); }

void CDragTracker::Register() {
  CUiSystem& ui = GetUiSystem();
  pressX_ = ui.GetPointerX();
  pressY_ = ui.GetPointerY();
  if (!IsRegistered()) ui.AddPointerListener(this);
}

void CDragTracker::Unregister() {
  if (CUiSystem* ui = Singleton<CUiSystem>::Find()) ui->RemovePointerListener(this);
}

// The first velocity sample runs from the press, not from wherever the last drag ended.
void CMoveTracker::Begin() {
  sampleCount_ = 0;
  if (!GetView()) return;
  Register();
  grabX_ = GetView()->GetAbsoluteX() - pressX_;
  grabY_ = GetView()->GetAbsoluteY() - pressY_;
  lastX_ = pressX_;
  lastY_ = pressY_;
  lastTicks_ = ReadTimeStampCounter();
}

void CMoveTracker::Move(int32_t x, int32_t y) {
  Sample(x, y);
  const CView* view = GetView();
  if (!view || !view->GetParent() || !IsRegistered()) return;
  if (inverseDrag_) y = pressY_ + view->GetHeight() * (pressY_ - y) / kInverseDragTravel;
  PlaceView(x + grabX_ - view->GetParent()->GetAbsoluteX(),
            y + grabY_ - view->GetParent()->GetAbsoluteY());
}

void CMoveTracker::PlaceView(int32_t x, int32_t y) {
  const Ref<CView> view = GetView();
  if (!view) return;
  const DragAxes axes = GetAxes();
  x = GetLimits().ClampX(x);
  y = GetLimits().ClampY(y);
  if (axes != DragAxes::Vertical) view->SetX(x);
  if (axes != DragAxes::Horizontal) view->SetY(y);
}

void CMoveTracker::Sample(int32_t x, int32_t y) {
  const uint64_t now = ReadTimeStampCounter();
  const uint64_t nanoseconds = TscToNanoseconds(now - std::exchange(lastTicks_, now));
  const double milliseconds = nanoseconds == 0 ? 1.0 : nanoseconds / kNanosecondsPerMillisecond;
  samples_[sampleCount_++ % samples_.size()] = {
      (x - std::exchange(lastX_, x)) * kMillisecondsPerSecond / milliseconds,
      (y - std::exchange(lastY_, y)) * kMillisecondsPerSecond / milliseconds};
}

// The samples are used up, so that a release without a press of its own flings nothing.
void CMoveTracker::End() {
  Unregister();
  release_ = {};
  const CUiSystem& ui = GetUiSystem();
  const bool isShort = std::abs(ui.GetPointerX() - pressX_) <= kShortDrag &&
                       std::abs(ui.GetPointerY() - pressY_) <= kShortDrag;
  if (std::exchange(sampleCount_, 0) < samples_.size() || isShort) return;
  for (const VELOCITY& sample : samples_) {
    release_.x += sample.x;
    release_.y += sample.y;
  }
  release_.x /= samples_.size();
  release_.y /= samples_.size();
}

void CResizeTracker::Begin() {
  if (!GetView()) return;
  Register();
  pressWidth_ = GetView()->GetWidth();
  pressHeight_ = GetView()->GetHeight();
}

void CResizeTracker::Move(int32_t x, int32_t y) {
  const Ref<CView> view = GetView();
  if (!view || !IsRegistered()) return;
  const DragAxes axes = GetAxes();
  const int32_t width = GetLimits().ClampX(pressWidth_ + x - pressX_);
  const int32_t height = GetLimits().ClampY(pressHeight_ + y - pressY_);
  if (axes != DragAxes::Vertical) view->SetWidth(width);
  if (axes != DragAxes::Horizontal) view->SetHeight(height);
}

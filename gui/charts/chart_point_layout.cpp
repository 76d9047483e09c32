#include "gui/charts/chart_point_layout.h"

#include <algorithm>
#include <optional>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "gui/layout/item_layout.h"
#include "gui/widgets/axis.h"
#include "gui/widgets/pointer_tip.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_style.h"
#include "platform/protocols/vixfan.h"

namespace {

constexpr size_t kMaxPoints = 11;
constexpr int32_t kPlotWidth = 495;   // for 100 degrees
constexpr int32_t kPlotHeight = 246;  // for 100 percent
constexpr int32_t kFullScale = 100;
constexpr int32_t kGapDegrees = 5;
constexpr int32_t kTipWidth = 140;

int32_t Rescale(int32_t value, int32_t from, int32_t to) {
  return (2 * value * to + from) / (2 * from);
}

int32_t TemperatureAt(int32_t x) { return Rescale(x, ScaleX(kPlotWidth), kFullScale); }
int32_t TemperatureOf(const CView* point) { return TemperatureAt(point->GetX()); }
int32_t DutyOf(const CView* point) {
  return Rescale(ScaleY(kPlotHeight) - point->GetY(), ScaleY(kPlotHeight), kFullScale);
}

bool AreTooClose(const CView* left, const CView* right) {
  return TemperatureAt(left->GetX() + left->GetWidth()) >= TemperatureOf(right);
}

// The temperature to which an inner point has to go back. It may touch an end point, but keeps a
// gap to another inner one.
std::optional<int32_t> FindSnapTemperature(std::span<CView* const> points, size_t index) {
  const CView* left = points[index - 1];
  const CView* point = points[index];
  const CView* right = points[index + 1];
  if (index == 1) {
    if (point->GetX() < left->GetX()) return TemperatureOf(left);
  } else if (AreTooClose(left, point)) {
    return TemperatureOf(left) + kGapDegrees;
  }
  if (index + 2 == kFanCurvePoints) {
    if (point->GetX() > right->GetX()) return TemperatureOf(right);
  } else if (AreTooClose(point, right)) {
    return TemperatureOf(right) - kGapDegrees;
  }
  return std::nullopt;
}

}  // namespace

void CChartPointLayout::ChildAdded(CView* view, CView* child) {
  if (points_.size() == kMaxPoints || std::ranges::find(points_, child) != points_.end()) return;
  MakeDraggable(child);
  points_.push_back(child);
  child->SetVisible(false);
  if (!child->GetController()) return;
  child->AddListener(child->GetController(), kXChanged | kYChanged, [this, view, child] {
    if (child->GetParent() == view) OnPointMoved(view);
  });
}

void CChartPointLayout::ChildRemoved(CView* /*view*/, CView* child) {
  MakeStatic(child);
  std::erase(points_, child);
  snappedPoint_ = nullptr;
}

void CChartPointLayout::OnPointMoved(CView* view) {
  // A press raises the point.
  const CView* point = view->GetLastChild();
  const size_t index = std::ranges::find(points_, point) - points_.begin();
  if (!enabled_ || index == points_.size() || !point->IsVisible()) return;
  ConstrainX(index);
  ConstrainY(view, index);
  if (CView* chart = view->GetControlledAncestor()) chart->Redraw();

  CWidget* widget = CWidget::Of(point);
  if (!widget || !widget->GetMoveTracker().IsRegistered()) return;
  ShowPointerTip(
      FormatText(GetString(StringId::FanPointTip), TemperatureOf(point), DutyOf(point), u'%'),
      kTipWidth);
}

void CChartPointLayout::ConstrainX(size_t index) {
  if (index == 0 || index + 1 >= std::min(points_.size(), kFanCurvePoints)) return;
  CView* point = points_[index];
  if (point == snappedPoint_ && point->GetX() == snappedX_) return;
  const auto temperature = FindSnapTemperature(points_, index);
  if (!temperature) return;
  const int32_t x = Rescale(*temperature, kFullScale, ScaleX(kPlotWidth));
  snappedPoint_ = point;
  snappedX_ = std::max(points_[index - 1]->GetX(), std::min(x, points_[index + 1]->GetX()));
  UpdatePosition(point, Axis::Horizontal, snappedX_);
}

// A smaller y is a higher duty.
void CChartPointLayout::ConstrainY(const CView* view, size_t index) {
  CView* point = points_[index];
  int32_t y = std::max(0, std::min(point->GetY(), view->GetHeight() - point->GetHeight()));
  if (!points_.front()->IsVisible()) y = std::min(y, points_.front()->GetY());
  if (!points_.back()->IsVisible()) y = std::max(y, points_.back()->GetY());
  UpdatePosition(point, Axis::Vertical, y);

  for (size_t i = index; i-- > 0 && points_[i]->IsVisible() && points_[i]->GetY() < y;) {
    points_[i]->SetY(y);
  }
  for (size_t i = index;
       ++i < points_.size() && points_[i]->IsVisible() && points_[i]->GetY() > y;) {
    points_[i]->SetY(y);
  }
}

#include "gui/charts/fan_chart.h"

#include "gui/charts/fan_curve.h"
#include "gui/widgets/pointer_tip.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr SkColor kSavedCurveColour = 0xFFCCCCCC;
constexpr SkColor kLiveCurveColour = 0xFFFF0000;
constexpr float kCurveWidth = 2;

}  // namespace

CFanChart::CFanChart(CView* parent) : CPanelContainer(parent) {
  GetContent()->SetLayoutManager(layout_);
}

void CFanChart::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const auto& [id, value] : list) {
    if (id == Attribute::FanRecord && value.FanRecord()) SetRecord(*value.FanRecord());
    if (id == Attribute::CurveOffsetX) offset_.x = value.Int();
    if (id == Attribute::CurveOffsetY) offset_.y = value.Int();
  }
}

void CFanChart::SetRecord(const VIXFAN_FAN_RECORD& record) {
  record_ = record;
  controlForm_ = record.controlForm;
  SetFanOff(record.fanOff != 0);
}

void CFanChart::SetFanOff(bool on) {
  fanOff_ = on;
  GetView()->Redraw();
}

void CFanChart::SetCurveMode(FanProfile mode) {
  mode_ = mode;
  const bool manual = mode == FanProfile::Manual;
  const auto points = layout_->GetPoints();
  for (CView* point : points) {
    point->SetVisible(manual && point != points.front() && point != points.back());
  }
  layout_->SetEnabled(manual);
  GetView()->Redraw();
}

VIXFAN_CURVE CFanChart::GetPointPositions() const {
  VIXFAN_CURVE positions{};
  const auto points = layout_->GetPoints();
  for (size_t i = 0; i < std::min(points.size(), kFanCurvePoints); ++i) {
    positions.temperatures[i] = points[i]->GetX();
    positions.duties[i] = points[i]->GetY();
  }
  return positions;
}

void CFanChart::SetPointPositions(const VIXFAN_CURVE& positions) {
  const auto points = layout_->GetPoints();
  for (size_t i = 0; i < std::min(points.size(), kFanCurvePoints); ++i) {
    points[i]->SetPosition(positions.temperatures[i], positions.duties[i]);
  }
  // With the order restored the last point is a hidden one, so no rule takes this for a drag.
  GetContent()->ReorderChildren(points);
  GetView()->Redraw();
}

void CFanChart::SavePointPositions() {
  record_.manual = GetPointPositions();
  record_.fanOff = fanOff_;
  record_.controlForm = controlForm_;
  if (mode_ == FanProfile::Manual) changed_ = false;
  GetView()->Redraw();
}

void CFanChart::RestorePointPositions() {
  if (mode_ != FanProfile::Manual) return;
  SetPointPositions(record_.manual);
  SavePointPositions();
}

void CFanChart::OnLeftUp(const POINTER_INPUT& /*input*/) {
  // The drag's last move may not have been constrained yet.
  layout_->OnPointMoved(GetContent());
  GetView()->Redraw();
  HidePointerTip();
  changed_ = true;
  if (HasId()) Notify(EventCode::Activate);
}

void CFanChart::Draw(SkCanvas& canvas) {
  CWidget::Draw(canvas);
  if (layout_->GetPoints().empty()) return;
  if (mode_ == FanProfile::Manual) {
    DrawManualCurve(canvas, record_.manual, kSavedCurveColour);
    DrawManualCurve(canvas, GetPointPositions(), kLiveCurveColour);
  } else if (const VIXFAN_CURVE* curve = FindProfileCurve(record_, mode_)) {
    canvas.drawPolyline(MakeFanCurveLine(*curve, *this, offset_),
                        {.color = kAccentColour, .strokeWidth = kCurveWidth});
  }
}

// The first point only bounds the others and is not part of the line.
void CFanChart::DrawManualCurve(SkCanvas& canvas, VIXFAN_CURVE curve, SkColor colour) const {
  curve.temperatures[0] = curve.temperatures[1];
  curve.duties[0] = curve.duties[1];
  FanCurveLine line = MakeFanCurveLine(curve, *this, offset_);
  if (fanOff_) line[1] = {line[2].x, line[0].y};
  canvas.drawPolyline(line, {.color = colour, .strokeWidth = kCurveWidth});
}

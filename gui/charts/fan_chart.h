#pragma once

#include "gui/charts/chart_point_layout.h"
#include "gui/containers/panel_container.h"

// Shows a fan's preset curve or lets the user drag its manual one. The five points are child
// widgets. Every release on the chart reports EventCode::Activate.
class CFanChart final : public CPanelContainer {
 public:
  explicit CFanChart(CView* parent);

  // The record's curves are in pixels, and its manual curve is the saved position of the points.
  const VIXFAN_FAN_RECORD& GetRecord() const { return record_; }
  // Also takes the fan-off flag and the control form from it. The points stay where they are.
  void SetRecord(const VIXFAN_FAN_RECORD& record);

  FanProfile GetCurveMode() const { return mode_; }
  // The three inner points show in FanProfile::Manual only.
  void SetCurveMode(FanProfile mode);
  // These two reach the record with SavePointPositions. With the fan off, the manual curve runs
  // along the bottom edge up to its first inner point.
  bool IsFanOff() const { return fanOff_; }
  void SetFanOff(bool on);
  uint32_t GetControlForm() const { return controlForm_; }
  void SetControlForm(uint32_t form) { controlForm_ = form; }
  // Set by a drag; cleared by saving or restoring the manual curve.
  bool IsChanged() const { return changed_; }
  void MarkChanged() { changed_ = true; }

  VIXFAN_CURVE GetPointPositions() const;
  void SetPointPositions(const VIXFAN_CURVE& positions);
  void SavePointPositions();
  // Only in FanProfile::Manual.
  void RestorePointPositions();

  void SetAttributes(AttributeList list) override;
  void Draw(SkCanvas& canvas) override;
  void OnLeftUp(const POINTER_INPUT& input) override;
  bool OnKey(CONTROL_ACTION /*action*/) override { return false; }
  void OnEvent(Notification code) override { GetView()->BubbleEvent(code); }

 private:
  void DrawManualCurve(SkCanvas& canvas, VIXFAN_CURVE curve, SkColor colour) const;

  Ref<CChartPointLayout> layout_ = Make<CChartPointLayout>();
  VIXFAN_FAN_RECORD record_{};
  VIEW_POINT offset_;
  FanProfile mode_ = FanProfile::Manual;
  uint32_t controlForm_ = 0;
  bool fanOff_ = false;
  bool changed_ = false;
};

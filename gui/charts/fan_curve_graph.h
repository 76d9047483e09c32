#pragma once

#include <vector>

#include "gui/widgets/container.h"

// A picture of either a history, one sample for each pixel of its width, or a fan's current curve.
class CFanCurveGraph final : public CContainer {
 public:
  using CContainer::CContainer;

  // The oldest sample drops out at the left.
  void AppendSample(uint16_t sample);
  // The curves are in pixels.
  void SetRecord(const VIXFAN_FAN_RECORD& record);

  void SetAttributes(AttributeList list) override;
  CView* GetContent() override { return GetView(); }
  void Draw(SkCanvas& canvas) override;

 private:
  void DrawHistory(SkCanvas& canvas) const;
  void DrawCurve(SkCanvas& canvas) const;

  std::vector<uint16_t> samples_;
  GRAPH_SETTING setting_;
  VIXFAN_FAN_RECORD record_{};
  VIEW_POINT offset_;
  SkColor curveColour_ = kAccentColour;
};

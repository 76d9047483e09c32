#pragma once

#include <array>

#include "gui/controls/control.h"

// A round dial for values from 0 to 900. Angles are degrees, clockwise from three o'clock.
class CGauge final : public CContainer {
 public:
  explicit CGauge(CView* parent);

  CTextLabel* GetLabel() const { return label_; }
  int32_t GetNeedleAngle() const { return needles_.front()->GetRotation(); }

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  CView* GetContent() override { return GetView(); }
  void Draw(SkCanvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void DrawTick(SkCanvas& canvas, int32_t degrees) const;

  std::array<CView*, 2> needles_;
  CTextLabel* label_;
  int32_t startAngle_ = 0;
  int32_t endAngle_ = 0;
};

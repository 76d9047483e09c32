#pragma once

#include "gui/view/shape_painter.h"
#include "gui/widgets/container.h"

// A separator: a line across the middle, in the text colour.
class CShape final : public CContainer {
 public:
  explicit CShape(CView* parent);

  void SetAttributes(AttributeList list) override;
  CView* GetContent() override { return painter_->GetView(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CShapePainter* painter_;
};

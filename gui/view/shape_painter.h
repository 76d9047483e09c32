#pragma once

#include "gui/view/element.h"

enum class ShapeKind : int32_t {
  EdgeLine = 0,  // one pixel along the bottom edge, or the right edge when vertical
  Bar = 1,       // a line through the middle, as thick as the view
  BarFadingLeft = 4,
  BarFadingRight = 5,
  BarFadingBothWays = 6,
};

// Draws a line in the colour of its view, which it makes under the parent.
class CShapePainter final : public CElement {
 public:
  explicit CShapePainter(CView* parent);

  // Kinds without a name draw nothing.
  void SetKind(ShapeKind kind);
  void SetVertical(bool vertical);

  void Draw(SkCanvas& canvas) override;

 private:
  ShapeKind kind_ = ShapeKind::Bar;
  bool vertical_ = false;
};

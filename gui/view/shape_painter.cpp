#include "gui/view/shape_painter.h"

#include "gui/view/view.h"

namespace {

SkPoint Point(int32_t x, int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

SkRadialGradient Fade(SkPoint centre, int32_t radius, SkColor from, SkColor to) {
  return {centre, static_cast<float>(radius), from, to};
}

}  // namespace

CShapePainter::CShapePainter(CView* parent) { CreateView(parent)->SetHasContent(true); }

void CShapePainter::SetKind(ShapeKind kind) {
  kind_ = kind;
  GetView()->Redraw();
}

void CShapePainter::SetVertical(bool vertical) {
  vertical_ = vertical;
  GetView()->Redraw();
}

void CShapePainter::Draw(SkCanvas& canvas) {
  const int32_t w = GetView()->GetWidth();
  const int32_t h = GetView()->GetHeight();
  const SkColor colour = GetView()->GetColour();
  SkPaint paint{.color = colour};
  switch (kind_) {
    case ShapeKind::EdgeLine:
      canvas.drawLine(vertical_ ? Point(w - 1, 0) : Point(0, h - 1),
                      vertical_ ? Point(w - 1, h) : Point(w, h - 1), paint);
      return;
    case ShapeKind::Bar: break;
    case ShapeKind::BarFadingLeft:
      paint.gradient = Fade(Point(w, h / 2), w, colour, kColorTransparent);
      break;
    case ShapeKind::BarFadingRight:
      paint.gradient = Fade(Point(0, h / 2), w, colour, WithAlpha(colour, 0));
      break;
    case ShapeKind::BarFadingBothWays:
      paint.gradient = Fade(Point(w / 2, h / 2), w / 2, colour, kColorTransparent);
      break;
    default: return;
  }
  // The gradient already carries the colour's alpha.
  if (paint.gradient && paint.gradient->radius > 0) paint.color = WithAlpha(colour, kOpaqueAlpha);
  paint.strokeWidth = static_cast<float>(vertical_ ? w : h);
  canvas.drawLine(vertical_ ? Point(w / 2, 0) : Point(0, h / 2),
                  vertical_ ? Point(w / 2, h) : Point(w, h / 2), paint);
}

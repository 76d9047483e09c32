#include "gui/charts/shape.h"

namespace {

constexpr int32_t kThickness = 2;

}  // namespace

CShape::CShape(CView* parent)
    : CContainer(parent), painter_(Create<CShapePainter>(GetContentView())) {
  // Text is grey unless told otherwise, but a line without a colour of its own is white.
  Style().text.normal = 0;
}

void CShape::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  const SkColor colour = Style().text.normal;
  GetContent()->SetColour(colour != 0 ? colour : kColorWhite);
}

void CShape::OnWidthChanged() {
  CContainer::OnWidthChanged();
  GetContent()->SetWidth(GetContentView()->GetWidth());
}

void CShape::OnHeightChanged() {
  CContainer::OnHeightChanged();
  GetContent()->SetHeight(kThickness);
  GetContent()->SetY(GetContentView()->GetHeight() / 2);
}

#include "gui/layout/tree_layout.h"

#include "gui/layout/list_layout.h"

int32_t CTreeLayout::Place(CView* /*view*/, std::span<CView* const> children) {
  for (CView* child : children) {
    if (child->IsVisible()) UpdatePosition(child, Axis::Horizontal, spacing_.startX + kIndent);
  }
  return StackChildren(children, Axis::Vertical, spacing_.startY, spacing_.spacingY);
}

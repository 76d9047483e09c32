#include "gui/layout/list_layout.h"

int32_t StackChildren(std::span<CView* const> children, Axis axis, int32_t start, int32_t spacing) {
  int32_t position = start;
  int32_t end = start;
  for (CView* child : children) {
    if (!child->IsVisible()) continue;
    UpdatePosition(child, axis, position);
    end = position + GetLength(child, axis);
    position = end + spacing;
  }
  return end == start ? 0 : end + start;
}

int32_t CVerticalListLayout::Place(CView* view, std::span<CView* const> children) {
  std::vector<CView*> stacked(children.begin(), children.end());
  std::erase_if(stacked, [](const CView* child) { return child->IsPlacedByHand(); });
  const int32_t extent = StackChildren(stacked, axis_, start_, spacing_);
  // Showing or hiding the last child moves nothing, yet changes how far the list can scroll.
  view->AutoSize();
  return extent;
}

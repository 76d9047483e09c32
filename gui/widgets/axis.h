// One view's geometry along either axis, for code that works both ways.
#pragma once

#include "gui/view/view.h"

enum class Axis : uint8_t { Vertical, Horizontal };
// Top and left lead.
enum class Edge : uint8_t { Leading, Trailing };

inline int32_t GetPosition(const CView* view, Axis axis) {
  return axis == Axis::Vertical ? view->GetY() : view->GetX();
}

inline int32_t GetLength(const CView* view, Axis axis) {
  return axis == Axis::Vertical ? view->GetHeight() : view->GetWidth();
}

// In screen pixels.
inline int32_t GetEdge(const CView* view, Axis axis, Edge edge) {
  const int32_t leading = axis == Axis::Vertical ? view->GetAbsoluteY() : view->GetAbsoluteX();
  return edge == Edge::Leading ? leading : leading + GetLength(view, axis);
}

// Whether the child reaches beyond that edge of the viewport.
inline bool SticksOut(const CView* child, const CView* viewport, Axis axis, Edge edge) {
  const int32_t beyond = GetEdge(child, axis, edge) - GetEdge(viewport, axis, edge);
  return edge == Edge::Leading ? beyond < 0 : beyond > 0;
}

// These two leave the view's listeners in peace when nothing changes.
inline void UpdatePosition(CView* view, Axis axis, int32_t position) {
  if (GetPosition(view, axis) == position) return;
  axis == Axis::Vertical ? view->SetY(position) : view->SetX(position);
}

inline void UpdateLength(CView* view, Axis axis, int32_t length) {
  if (GetLength(view, axis) == length) return;
  axis == Axis::Vertical ? view->SetHeight(length) : view->SetWidth(length);
}

#pragma once

#include <span>
#include <vector>

#include "gui/view/layout_manager.h"
#include "gui/view/view.h"

// Makes the points of a fan chart draggable, and keeps them in order of temperature and their duty
// from falling. The hidden points at the ends bound the others.
class CChartPointLayout final : public CLayoutManager {
 public:
  std::span<CView* const> GetPoints() const { return points_; }
  void SetEnabled(bool on) { enabled_ = on; }

  void Arrange(CView* /*view*/) override {}
  void ChildAdded(CView* view, CView* child) override;
  void ChildRemoved(CView* view, CView* child) override;
  void ApplyOrder(CView* /*view*/) override {}

  // Constrains the point that was last pressed, and shows what it stands for while it is dragged.
  void OnPointMoved(CView* view);

 private:
  void ConstrainX(size_t index);
  void ConstrainY(const CView* view, size_t index);

  std::vector<CView*> points_;
  bool enabled_ = true;
  // Where ConstrainX last put a point. Between close neighbours no place satisfies both rules.
  const CView* snappedPoint_ = nullptr;
  int32_t snappedX_ = 0;
};

#pragma once

#include "gui/layout/item_layout.h"
#include "gui/widgets/axis.h"

// Stacks the visible children along one axis and leaves their other coordinate alone.
class CVerticalListLayout final : public CItemLayout {
 public:
  explicit CVerticalListLayout(Axis axis = Axis::Vertical) : axis_(axis) {}

  void SetOrientation(Axis axis) { axis_ = axis; }
  void SetStartOffset(int32_t start) { start_ = start; }
  void SetSpacing(int32_t spacing) { spacing_ = spacing; }

 private:
  int32_t Place(CView* view, std::span<CView* const> children) override;

  Axis axis_;
  int32_t start_ = 0;
  int32_t spacing_ = 0;
};

// Puts the visible children one after the other and returns their extent.
int32_t StackChildren(std::span<CView* const> children, Axis axis, int32_t start, int32_t spacing);

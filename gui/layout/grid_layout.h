#pragma once

#include "gui/layout/item_layout.h"

// Lets the children flow like words: each takes the first place where it overlaps none of those
// before it. Children placed by hand stay where they are, and the others flow round them.
class CGridLayout final : public CItemLayout {
 public:
  void SetSpacing(const LAYOUT_SPACING& spacing) { spacing_ = spacing; }
  // The last child goes to the bottom-right corner and the others follow leftwards.
  void SetFromBottomRight(bool on) { fromBottomRight_ = on; }

 private:
  int32_t Place(CView* view, std::span<CView* const> children) override;
  SkIRect FindPlace(const CView* view, const CView* child, std::span<const SkIRect> taken) const;
  int32_t MeasureExtent(std::span<CView* const> children) const;

  LAYOUT_SPACING spacing_;
  bool fromBottomRight_ = false;
};

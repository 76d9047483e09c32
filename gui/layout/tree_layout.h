#pragma once

#include "gui/layout/item_layout.h"

// The column of a tree node: its title and its sub-nodes, top to bottom and indented.
class CTreeLayout final : public CItemLayout {
 public:
  static constexpr int32_t kIndent = 20;

  void SetSpacing(const LAYOUT_SPACING& spacing) { spacing_ = spacing; }

 private:
  int32_t Place(CView* view, std::span<CView* const> children) override;

  LAYOUT_SPACING spacing_;
};

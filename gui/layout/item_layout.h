#pragma once

#include <span>
#include <vector>

#include "gui/view/layout_manager.h"
#include "gui/view/view.h"

// Screen pixels from the parent's corner to the first child, and between children.
struct LAYOUT_SPACING {
  int32_t startX = 0;
  int32_t startY = 0;
  int32_t spacingX = 0;
  int32_t spacingY = 0;
};

struct LAYOUT_VALUES;
LAYOUT_SPACING ScaleSpacing(const LAYOUT_VALUES& values);

// A layout that keeps the order in which children were added, so that raising one of them, as a
// combo box does with its row, does not move it elsewhere.
class CItemLayout : public CLayoutManager {
 public:
  std::span<CView* const> GetItems() const { return items_; }
  // The length that the children took up when last arranged, with the margin at both ends.
  int32_t GetExtent() const { return extent_; }

  void Arrange(CView* view) final;
  void ChildAdded(CView* view, CView* child) override;
  void ChildRemoved(CView* view, CView* child) override;
  void ApplyOrder(CView* view) final;

 protected:
  // Positions the children and returns the extent.
  virtual int32_t Place(CView* view, std::span<CView* const> children) = 0;
  void MoveItem(size_t from, size_t to);

 private:
  std::vector<CView*> ListChildren(const CView* view) const;

  std::vector<CView*> items_;
  int32_t extent_ = 0;
};

// Lets the pointer drag a child widget, or takes that back.
void MakeDraggable(CView* child);
void MakeStatic(CView* child);

// Layouts whose items the user reorders by dragging them.
#pragma once

#include <optional>

#include "gui/layout/item_layout.h"
#include "gui/widgets/axis.h"

// A dragged item takes a neighbour's place once it has moved by half its length and has reached the
// neighbour's middle.
class CReorderLayout : public CItemLayout {
 public:
  void ChildAdded(CView* view, CView* child) override;
  void ChildRemoved(CView* view, CView* child) override;
  // On the release: puts the dragged item into its place and the children into the new order.
  void Drop(CView* view);

 protected:
  explicit CReorderLayout(Axis axis) : axis_(axis) {}

  // Positions the children and returns the extent.
  virtual int32_t PlaceItems(CView* view, std::span<CView* const> children) = 0;
  // Keeps the dragged item within the view.
  virtual void Confine(const CView* view, CView* item) = 0;
  // Whether two places, given by their y, lie in one line of items.
  virtual bool ShareLine(int32_t /*firstY*/, int32_t /*secondY*/) const { return true; }
  // Where the view is too short for the item, the leading margin wins.
  static void ConfineAlong(const CView* view, CView* item, Axis axis, int32_t margin);

  Axis axis_;

 private:
  int32_t Place(CView* view, std::span<CView* const> children) final;
  void OnItemMoved(CView* view, CView* item);
  std::optional<size_t> FindPassedItem(size_t dragged) const;

  // The place of each item, which a dragged one has left.
  std::vector<SkIRect> homes_;
};

// Rows of items, from left to right.
class CStripLayout final : public CReorderLayout {
 public:
  CStripLayout() : CReorderLayout(Axis::Horizontal) {}

  void SetSpacing(const LAYOUT_SPACING& spacing) { spacing_ = spacing; }

 private:
  int32_t PlaceItems(CView* view, std::span<CView* const> children) override;
  void Confine(const CView* view, CView* item) override;
  bool ShareLine(int32_t firstY, int32_t secondY) const override { return firstY == secondY; }

  LAYOUT_SPACING spacing_;
};

// One line of items, which move along that line only.
class CScrollStripLayout final : public CReorderLayout {
 public:
  CScrollStripLayout() : CReorderLayout(Axis::Horizontal) {}

  void SetLine(Axis axis, int32_t start, int32_t spacing);

 private:
  int32_t PlaceItems(CView* view, std::span<CView* const> children) override;
  void Confine(const CView* view, CView* item) override { ConfineAlong(view, item, axis_, start_); }

  int32_t start_ = 0;
  int32_t spacing_ = 0;
};

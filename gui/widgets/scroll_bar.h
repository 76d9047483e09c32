#pragma once

#include <optional>

#include "gui/input/kinetic_scroller.h"
#include "gui/view/element.h"
#include "gui/view/view.h"

// Makes its view a viewport in which one child is dragged and flung. With DragAxes::Vertical it
// draws a thumb along the right edge.
class CScrollBar final : public CElement {
 public:
  // From the viewport's right edge to the thumb's left edge.
  static constexpr int32_t kThumbInset = 10;

  CScrollBar(CView* parent, DragAxes axes);

  // Once, with a child of the viewport.
  void SetContent(CView* content);
  // Ends the glide that a fling started.
  void StopGlide() { scroller_.Stop(); }

  void Draw(SkCanvas& canvas) override;
  void OnLeftDown(const POINTER_INPUT& input) override;
  void OnLeftUp(const POINTER_INPUT& input) override;
  void OnWidthChanged() override { UpdateLimits(); }
  void OnHeightChanged() override { UpdateLimits(); }
  void OnEvent(Notification code) override;

 private:
  void UpdateLimits();
  void UpdateThumb();
  // Empty when there is no thumb.
  SkIRect GetThumb() const;

  bool vertical_;
  CKineticScroller scroller_;
  WeakRef<CView> content_;
  SkIRect shownThumb_;
};

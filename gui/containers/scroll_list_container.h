#pragma once

#include "gui/containers/scrolling_container.h"
#include "gui/layout/reorder_layout.h"

// One scrolling line of items, vertical or horizontal, that the user reorders by dragging. Every
// release reports EventCode::Activate with the view ids of all items in their order.
class CHorizontalScrollContainer final : public CScrollingContainer {
 public:
  explicit CHorizontalScrollContainer(CView* parent);

  void ResetScroll();

  void SetAttributes(AttributeList list) override;
  // An id list gives the items their view ids, by position.
  void SetText(WidgetValue value) override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnEvent(Notification code) override;
  void OnLeftUp(const POINTER_INPUT& input) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  Axis GetAxis() const;
  // Makes the list as long as its items and the viewport as long as the content view.
  void FitList(Axis axis);

  Ref<CScrollStripLayout> layout_ = Make<CScrollStripLayout>();
};

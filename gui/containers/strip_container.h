#pragma once

#include "gui/containers/panel_container.h"
#include "gui/layout/reorder_layout.h"

// Rows of items that the user reorders by dragging. The focus order follows, from left to right.
class CHorizontalStripContainer final : public CPanelContainer {
 public:
  explicit CHorizontalStripContainer(CView* parent);

  void SetAttributes(AttributeList list) override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnLeftUp(const POINTER_INPUT& input) override;

 private:
  Ref<CStripLayout> layout_ = Make<CStripLayout>();
};

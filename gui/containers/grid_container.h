#pragma once

#include "gui/layout/grid_layout.h"
#include "gui/widgets/container.h"

// Lets its children flow in rows, and lights up while one of them has the focus or the pointer.
// A question's row is one of these.
class CGridContainer final : public CContainer {
 public:
  explicit CGridContainer(CView* parent);

  void SetAttributes(AttributeList list) override;
  CView* GetContent() override { return listView_; }
  bool OnKey(CONTROL_ACTION /*action*/) override { return false; }
  void OnEvent(Notification code) override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnNavigation(Notification code, bool cycles);
  void OnChildFocused();
  void OnChildBlurred();
  void ShowHighlight(SkColor colour);
  void HideHighlight();

  CView* highlight_;
  CView* listView_;
  Ref<CGridLayout> layout_ = Make<CGridLayout>();
  GridMode mode_ = GridMode::Row;
  bool childFocused_ = false;
};

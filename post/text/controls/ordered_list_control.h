#pragma once

#include "post/text/controls/popup_sel_control.h"

// An ORDERED_LIST question, one option to a row. In its popup '+', '-' and a drag move the
// highlighted option, and both Enter and Esc store the order.
class OrderedListControl : public PopupSelControl {
 public:
  OrderedListControl() : PopupSelControl(gControlMethods<OrderedListControl>) {}

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);
  size_t OnMeasure(const FRAME_LAYOUT& frame);

 private:
  void SortByStoredOrder();
  // ACTION_PLUS or ACTION_MINUS where a drag pulls the held option up or down.
  CONTROL_ACTION FollowDrag(const MOUSE_EVENT_RECORD& pointer, CONTROL_ACTION action);
  void MoveOrderedItem(bool up);
  void StoreOrderedList();

  bool dragging_ = false;
};

#pragma once

#include "gui/containers/page_container.h"

// The frame of a dialog: arrows and Tab move the focus round its children in a ring.
class CPopupContainer final : public CPageContainer {
 public:
  using CPageContainer::CPageContainer;

  void MoveTo(VIEW_POINT position) { mover_.Start(GetView(), position); }
  bool IsMoving() const { return mover_.IsRunning(); }

  void OnEvent(Notification code) override;

 private:
  static constexpr uint32_t kMoveMs = 400;

  CViewMover mover_{kMoveMs};
};

#include "gui/widgets/view_mover.h"

void CViewMover::Start(CView* view, VIEW_POINT from, VIEW_POINT to) {
  view_ = view;
  from_ = from;
  to_ = to;
  animation_.StartAnimation();
}

void CViewMover::OnProgress(int32_t /*id*/, double t) {
  if (view_) view_->SetPosition(Interpolate(from_.x, to_.x, t), Interpolate(from_.y, to_.y, t));
}

void CViewMover::OnEnd(int32_t /*id*/) {
  if (onEnd_) onEnd_();
}

// CView: position, size, alignment and layout.

#include <algorithm>

#include "gui/view/dirty_region_manager.h"
#include "gui/view/layer.h"
#include "gui/view/view.h"

namespace {

// A layout that has not settled by then is fighting with its children.
constexpr int kMaxArrangeRounds = 8;

// How far to move [low, high) to bring its nearer edge inside [windowLow, windowHigh).
int32_t DistanceIntoWindow(int32_t low, int32_t high, int32_t windowLow, int32_t windowHigh) {
  // A range that overhangs both ends is aligned by its low edge, because that test comes first. In
  // a window of 0 to 100, a range of 90 to 130 gives -30 and a range of -10 to 20 gives 10.
  if (low < windowLow) return windowLow - low;
  return high > windowHigh ? windowHigh - high : 0;
}

}  // namespace

void CView::SetX(int32_t x) { Move(&CView::horizontal_, x); }

void CView::SetY(int32_t y) { Move(&CView::vertical_, y); }

void CView::SetWidth(int32_t width) { Resize(&CView::horizontal_, width); }

void CView::SetHeight(int32_t height) { Resize(&CView::vertical_, height); }

void CView::SetPosition(int32_t x, int32_t y) {
  SetX(x);
  SetY(y);
}

void CView::SetSize(int32_t width, int32_t height) {
  SetWidth(width);
  SetHeight(height);
}

void CView::SetAnchor(CView* anchor) {
  anchor_ = anchor;
  Redraw();
  // The numbers stay the same, but the origin they count from has changed. Move notices that the
  // stored absolute position no longer fits and recalculates it, together with those of the
  // descendants.
  SetPosition(GetX(), GetY());
}

void CView::Move(Axis axis, int32_t position) {
  // Listeners and the controller run below and may drop the last outside reference to the view.
  const Ref<CView> self = this;
  AXIS& own = this->*axis;
  const bool changed = own.position != position;
  const int32_t origin = anchor_ ? (anchor_.Get()->*axis).absolute : 0;
  if (changed || own.absolute != origin + position) {
    // The dirty area comes from the current position, so one call has to run before the change,
    // for the place left behind, and one after it, for the new place.
    Invalidate();
    own.position = position;
    UpdateAbsolutePositions();
    Invalidate();
  }
  if (axis == &CView::horizontal_) {
    TellGeometryChanged(kXChanged, &CElement::OnXChanged, changed);
  } else {
    TellGeometryChanged(kYChanged, &CElement::OnYChanged, changed);
  }
}

// A view's own position is settled before its children's, since a child anchored here adds its
// offset to it: an origin of 100 and an x of 20 give 120.
void CView::UpdateAbsolutePositions() {
  horizontal_.absolute = GetX() + (anchor_ ? anchor_->GetAbsoluteX() : 0);
  vertical_.absolute = GetY() + (anchor_ ? anchor_->GetAbsoluteY() : 0);
  if (layer_ && IsOffscreen()) DropOwnLayer();
  for (CView* child = firstChild_; child; child = child->nextSibling_) {
    child->UpdateAbsolutePositions();
  }
}

void CView::Resize(Axis axis, int32_t size) {
  const Ref<CView> self = this;
  const bool changed = (this->*axis).size != size;
  if (changed) {
    Invalidate();
    (this->*axis).size = size;
    // Both hold pixels of the old size. The layer is built again when the compositor next asks for
    // it.
    layer_.reset();
    snapshot_.reset();
    Invalidate();
  }
  // From here on everything also runs when the size is unchanged, so setting the same size again
  // still forces a layout and notifies the listeners.
  Arrange();
  if (parent_) parent_->Relayout();
  // Centred and end-aligned positions depend on the size, both this view's own and, for its
  // children, their parent's.
  Align();
  Redraw();
  if (axis == &CView::horizontal_) {
    TellGeometryChanged(kWidthChanged, &CElement::OnWidthChanged, changed);
  } else {
    TellGeometryChanged(kHeightChanged, &CElement::OnHeightChanged, changed);
  }
  if (keepVisible_) ScrollIntoView();
}

void CView::TellGeometryChanged(uint32_t code, void (CElement::*handler)(), bool changed) {
  NotifyListeners(code);
  if (controller_) (controller_.Get()->*handler)();
  // A parent hears only of real changes, otherwise its layout, which sets positions again, would
  // keep asking for further rounds. Views placed by hand still count towards its automatic size
  // but do not trigger its layout.
  if (changed && parent_) parent_->AutoSizeAndRelayout(!placedByHand_);
}

void CView::SetHorizontalAlignment(Alignment alignment) {
  horizontal_.alignment = alignment;
  Align();
  Redraw();
}

void CView::SetVerticalAlignment(Alignment alignment) {
  vertical_.alignment = alignment;
  Align();
  Redraw();
}

void CView::Align() {
  AlignAxis(&CView::horizontal_);
  AlignAxis(&CView::vertical_);
  ForEachChild([](CView* child) { child->Align(); });
}

void CView::AlignAxis(Axis axis) {
  const AXIS& own = this->*axis;
  if (own.alignment == Alignment::None || !parent_) return;
  // With a parent of 200 and an own size of 50 the room is 150: centred gives 75, and end with a
  // margin of 10 gives 140. A view larger than its parent has negative room and starts before the
  // parent's edge when centred.
  const int32_t room = (parent_->*axis).size - own.size;
  switch (own.alignment) {
    case Alignment::Start: Move(axis, own.margin); break;
    case Alignment::Centre: Move(axis, room / 2); break;
    case Alignment::End: Move(axis, room - own.margin); break;
    default: break;
  }
}

void CView::AutoSize() {
  if (!autoSize_ && !autoWidth_ && !autoHeight_) return;
  // Positions are still in flux during a layout, so the measurement waits until Arrange has
  // finished its rounds.
  if (arranging_) {
    autoSizeAfterArrange_ = true;
    return;
  }
  // Starting from zero means that children lying wholly at negative positions add nothing, and a
  // view without visible children shrinks to zero, plus the extra width.
  int32_t right = 0;
  int32_t bottom = 0;
  for (const CView* child = firstChild_; child; child = child->nextSibling_) {
    if (!child->visible_) continue;
    right = std::max(right, child->GetX() + child->GetWidth());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  // The comparison ends the recursion: SetWidth arranges and realigns the children, which can lead
  // back here. A child at 10 that is 50 wide, with an extra width of 4, asks for 64.
  if ((autoSize_ || autoWidth_) && right + extraWidth_ != GetWidth()) SetWidth(right + extraWidth_);
  if ((autoSize_ || autoHeight_) && bottom != GetHeight()) SetHeight(bottom);
}

void CView::AutoSizeAndRelayout(bool relayout) {
  AutoSize();
  if (relayout) Relayout();
}

void CView::SetLayoutManager(CLayoutManager* manager) {
  layoutManager_ = manager;
  Arrange();
}

void CView::Relayout() {
  Arrange();
  NotifyListeners(kRelaidOut);
}

// Every child that a layout moves asks for another layout. Answering at once would nest as deep as
// the list is long, on a small stack, so such requests wait for the end of the round.
void CView::Arrange() {
  if (!layoutManager_) return;
  // Set before the test for a running layout, so that a nested call leaves its request behind for
  // the loop below.
  arrangeAgain_ = true;
  if (arranging_) return;
  const Ref<CView> self = this;
  const Ref<CLayoutManager> layout = layoutManager_;
  arranging_ = true;
  // The flag is cleared before each round, so only a request made during that round causes
  // another.
  for (int round = 0; round < kMaxArrangeRounds && std::exchange(arrangeAgain_, false); ++round) {
    layout->Arrange(this);
  }
  arranging_ = false;
  // Must follow the reset of arranging_, or AutoSize would merely postpone itself again.
  if (std::exchange(autoSizeAfterArrange_, false)) AutoSize();
}

bool CView::IntersectsScreen() const {
  return GetBounds().intersects(GetDirtyRegionManager().GetScreenRect());
}

void CView::ScrollIntoView() {
  const CView* ancestor = GetClipAncestor();
  if (!ancestor) return;
  const SkIRect window = ancestor->GetBounds();
  const SkIRect own = GetBounds();
  if (!own.isEmpty() && window.contains(own)) return;
  // The distances are measured between absolute rectangles, yet can be added to a position
  // relative to the anchor, because a shift is the same in both.
  SetPosition(GetX() + DistanceIntoWindow(own.left, own.right, window.left, window.right),
              GetY() + DistanceIntoWindow(own.top, own.bottom, window.top, window.bottom));
}

// CView: parents, children and lifetime.

#include "gui/view/dirty_region_manager.h"
#include "gui/view/layer.h"
#include "gui/view/view.h"

CView::CView(CView* parent) {
  if (!parent) return;
  parent->AppendChild(this);
  // Copied once: a later change of the parent's colour does not reach the child.
  colour_ = parent->colour_;
}

// The element goes before the children, so that its destructor can still use them. No area needs
// repainting here: a view dies only after it has left the scene.
CView::~CView() {
  SetBlurBehind(false);
  layer_.reset();
  layoutManager_ = nullptr;
  SetController(nullptr);
  while (CView* child = lastChild_) {
    Unlink(child);
    // Someone else may hold a reference and keep the child alive, and it must not be left pointing
    // at a destroyed parent.
    child->parent_ = nullptr;
    child->Release();
  }
}

void CView::SetController(CElement* controller) {
  if (controller == controller_) return;
  Ref<CElement> previous = std::exchange(controller_, controller);
  // Dropping the reference may destroy the old element. If others still hold it, it survives and
  // has to forget this view; the weak reference tells the two cases apart.
  const WeakRef<CElement> survivor = previous.Get();
  previous = nullptr;
  if (survivor) survivor->view_ = nullptr;
  if (controller) controller->view_ = this;
  if (layer_) Redraw();
}

// Links the child in front of `before`, or last when that is null.
void CView::Link(CView* child, CView* before) {
  // The child must be unlinked already, and `before` must be null or a child of this view.
  // Reference counts are left to the callers.
  child->nextSibling_ = before;
  child->prevSibling_ = before ? before->prevSibling_ : lastChild_;
  (child->prevSibling_ ? child->prevSibling_->nextSibling_ : firstChild_) = child;
  (before ? before->prevSibling_ : lastChild_) = child;
}

void CView::Unlink(CView* child) {
  (child->prevSibling_ ? child->prevSibling_->nextSibling_ : firstChild_) = child->nextSibling_;
  (child->nextSibling_ ? child->nextSibling_->prevSibling_ : lastChild_) = child->prevSibling_;
  child->prevSibling_ = nullptr;
  child->nextSibling_ = nullptr;
}

CView* CView::AppendChild(CView* child) {
  // Taken before the old parent lets go, since that may have been the last reference. It now
  // belongs to this view's list until RemoveChild or the destructor releases it.
  child->AddRef();
  if (child->parent_) child->parent_->RemoveChild(child);
  Link(child, nullptr);
  child->parent_ = this;
  // The common child anchor is for children that neither have an anchor nor insist on their
  // parent. The others count their position from this view.
  const bool useChildAnchor = childAnchor_ && !child->anchor_ && !child->anchorToParent_;
  child->SetAnchor(useChildAnchor ? childAnchor_.Get() : this);
  child->Invalidate();
  return child;
}

// AppendChild does not tell the layout manager, so whoever adds a child calls this separately.
void CView::NotifyChildAdded(CView* child) {
  if (layoutManager_) layoutManager_->ChildAdded(this, child);
}

void CView::RemoveChild(CView* child) {
  if (!child || child->parent_ != this) return;
  // Has to come before the unlinking, because the dirty area travels to the screen through
  // parent_.
  child->Invalidate();
  Unlink(child);
  child->parent_ = nullptr;
  child->anchor_ = nullptr;
  if (layoutManager_) layoutManager_->ChildRemoved(this, child);
  // Comes last, as it may destroy the child.
  child->Release();
}

void CView::MoveChildToFront(CView* child) {
  if (!child || child->parent_ != this || child == lastChild_) return;
  Unlink(child);
  Link(child, nullptr);
  child->Invalidate();
}

void CView::MoveChildToBack(CView* child) {
  if (!child || child->parent_ != this || child == firstChild_) return;
  Unlink(child);
  Link(child, firstChild_);
  child->Invalidate();
}

// Works from the end, so that children already in place are neither moved nor repainted.
void CView::ReorderChildren(std::span<CView* const> order) {
  // The neighbour that the next child must stand in front of, null for the end of the list. With
  // children A B C and the order C A B, B moves to the end, A moves in front of B, and C is
  // already in place. Children that are not listed end up before the listed ones.
  CView* placed = nullptr;
  for (size_t i = order.size(); i-- > 0;) {
    CView* child = order[i];
    // A child repeated in succession is skipped, since linking it in front of itself would break
    // the list.
    if (!child || child == placed || child->parent_ != this) continue;
    if (child->nextSibling_ != placed) {
      Unlink(child);
      Link(child, placed);
      child->Invalidate();
    }
    placed = child;
  }
}

void CView::BringToFront() {
  if (!parent_) return;
  parent_->MoveChildToFront(this);
  NotifyListeners(kBroughtToFront);
}

void CView::SendToBack() {
  if (parent_) parent_->MoveChildToBack(this);
}

// Searches depth first, starting with the view itself, so among equal ids the first in child order
// wins.
CView* CView::FindById(uint64_t id) {
  if (id_ == id) return this;
  for (CView* child = firstChild_; child; child = child->nextSibling_) {
    if (CView* found = child->FindById(id)) return found;
  }
  return nullptr;
}

bool CView::IsInScene() const {
  const CView* top = this;
  while (top->parent_) top = top->parent_;
  return top == GetDirtyRegionManager().GetScreenRoot();
}

CView* CView::GetClipAncestor() const {
  CView* ancestor = parent_;
  while (ancestor && !ancestor->clipChildren_) ancestor = ancestor->parent_;
  // Can still be null while there is no screen root, so callers have to check.
  return ancestor ? ancestor : GetDirtyRegionManager().GetScreenRoot();
}

CView* CView::GetControlledAncestor() const {
  CView* ancestor = parent_;
  while (ancestor && !ancestor->controller_) ancestor = ancestor->parent_;
  return ancestor;
}

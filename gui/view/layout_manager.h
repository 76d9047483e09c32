#pragma once

#include "gui/core/ref.h"

class CView;

// Places the children of the view that holds it.
class CLayoutManager : public CRefCounted {
 public:
  virtual void Arrange(CView* view) = 0;
  virtual void ChildAdded(CView* view, CView* child) = 0;
  // The child is already unlinked but still alive. Not called while the view itself is dying.
  virtual void ChildRemoved(CView* view, CView* child) = 0;
  // Re-links the children in the layout's own order (CView::ReorderChildren), then arranges.
  virtual void ApplyOrder(CView* view) = 0;
};

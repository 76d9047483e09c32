#pragma once

#include "gui/widgets/container.h"
#include "gui/widgets/navigation.h"
#include "gui/widgets/scroll_bar.h"

// A container whose children live in a list view that scrolls inside the content view.
class CScrollingContainer : public CContainer {
 public:
  CView* GetContent() final { return listView_; }

  // The viewport takes the content view's size, and so does the list unless it sizes itself.
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CScrollingContainer(CView* parent, DragAxes axes);

  CView* GetViewport() const { return scrollBar_->GetView(); }
  void StopGlide() { scrollBar_->StopGlide(); }
  // The list spacing in screen pixels; scrolling leaves that much room beside an item.
  int32_t GetScrollMargin(Axis axis) const;
  // Scrolls to a view of the list, which may be null, if it reaches beyond that edge.
  void Reveal(const CView* view, Axis axis, Edge edge, int32_t margin);
  // Reveals the view at the edge towards which the focus moves, and focuses it. False for null.
  bool RevealAndFocus(CView* view, Axis axis, Direction direction);
  // Home and End: the first or last enabled item of the whole focus order, and that end of the
  // list.
  bool FocusEnd(Direction direction, Axis axis);
  // RelayFocusGained, then marks the focused view as the selected one.
  void OnChildFocused();

 private:
  CScrollBar* scrollBar_;
  CView* listView_;
};

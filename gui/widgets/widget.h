#pragma once

#include "gui/input/drag_trackers.h"
#include "gui/input/kinetic_scroller.h"
#include "gui/view/element.h"
#include "gui/view/view.h"
#include "platform/gfx/color.h"

class CContainer;

// What a widget draws behind its content, as far as its view has shadow, border and fill enabled.
struct WIDGET_BOX {
  SkColor fill = 0x80FFFFFF;
  SkColor border = 0xFF404040;
  SkColor shadow = kColorBlack;
  int32_t cornerRadius = 5;
  int32_t shadowSize = 10;  // the box is inset by this much on every side
};

// An element with a view of its own, a box drawn on it and a content view inside it.
// Make one with Create<CSomeWidget>(parent).
class CWidget : public CElement {
 public:
  explicit CWidget(CView* parent);

  // The view's controller if that is a widget, else null. The view may be null.
  static CWidget* Of(const CView* view);
  CWidget* AsWidget() final { return this; }
  virtual CContainer* AsContainer() { return nullptr; }

  CView* GetContentView() const { return contentView_; }
  int32_t GetInsetX() const { return insetX_; }
  int32_t GetInsetY() const { return insetY_; }
  const WIDGET_BOX& GetBox() const { return box_; }
  void SetBorderColour(SkColor colour) { Recolour(box_.border, colour); }
  void SetFillColour(SkColor colour) { Recolour(box_.fill, colour); }

  // What dragging the widget does. The first of the three that is on counts.
  void SetMovable(bool on) { movable_ = on; }
  void SetResizable(bool on) { resizable_ = on; }
  void SetFlingable(bool on) { flingable_ = on; }
  bool IsDraggable() const { return movable_ || resizable_ || flingable_; }
  CMoveTracker& GetMoveTracker() { return moveTracker_; }
  CMoveTracker CopyMoveTracker() const { return moveTracker_; }

  void Draw(SkCanvas& canvas) override;
  void OnLeftDown(const POINTER_INPUT& input) override;
  void OnLeftUp(const POINTER_INPUT& input) override;
  // The content view takes the widget's size less the insets.
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CWidget(CView* parent, int32_t inset, const WIDGET_BOX& box);

 private:
  void Recolour(SkColor& current, SkColor colour);

  int32_t insetX_;
  int32_t insetY_;
  WIDGET_BOX box_;
  bool movable_ = false;
  bool resizable_ = false;
  bool flingable_ = false;
  CMoveTracker moveTracker_;
  CResizeTracker resizeTracker_;
  CKineticScroller scroller_{DragAxes::Both};
  CView* contentView_ = nullptr;
};

// An event's position relative to a view that it has travelled up to.
struct VIEW_POINT {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const VIEW_POINT&) const = default;
};
VIEW_POINT GetPointIn(const CView* view, const POINTER_INPUT& input);

// Whether the view lies below the ancestor. The view may be null.
bool IsDescendantOf(const CView* view, const CView* ancestor);

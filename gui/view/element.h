#pragma once

#include <cstdint>

#include "gui/core/ref.h"
#include "gui/view/notification.h"
#include "platform/gfx/canvas.h"
#include "post/input/control_action.h"

class CView;
class CWidget;

// A pointer event. It travels up to the ancestors unchanged.
struct POINTER_INPUT {
  int32_t x = 0;  // relative to target
  int32_t y = 0;
  CView* target = nullptr;  // the view that first received the event
  CView* hit = nullptr;     // the view under the pointer, or null
};

// Identifies a class by the address of a constant that the class owns.
using KindTag = const void*;

// Gives a view its behaviour and draws its content. The view holds a reference to its element, and
// both stay alive for as long as a handler that was called through the view runs.
class CElement : public CRefCounted {
 public:
  // Null once the view is gone, which only those who keep a Ref to the element can observe.
  CView* GetView() const { return view_; }

  bool IsKindOf(KindTag tag) const { return tag != nullptr && tag == kindTag_; }
  KindTag GetKindTag() const { return kindTag_; }
  void SetKindTag(KindTag tag) { kindTag_ = tag; }
  virtual CWidget* AsWidget() { return nullptr; }

  // Draws the view's own content, with the origin at its top-left corner. It runs only when the
  // pixels are needed, so it must not change any state that matters elsewhere.
  virtual void Draw(SkCanvas& /*canvas*/) {}

  // These pass the event on to the parent view.
  virtual void OnLeftDown(const POINTER_INPUT& input);
  virtual void OnLeftUp(const POINTER_INPUT& input);
  virtual void OnPressedElsewhere(const POINTER_INPUT& input);
  virtual void OnClick(const POINTER_INPUT& input);
  virtual void OnCode4(const POINTER_INPUT& input);       // a double click
  virtual void OnMouseEnter(const POINTER_INPUT& input);  // repeated on every move over the view
  virtual void OnMouseLeave(const POINTER_INPUT& input);

  virtual void OnDrag(const POINTER_INPUT& /*input*/) {}
  // Returns whether the action was handled.
  virtual bool OnKey(CONTROL_ACTION /*action*/) { return false; }
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}
  virtual void OnTimer(int32_t /*timerId*/) {}
  virtual void OnEvent(Notification /*code*/) {}
  // The view's selected property changed.
  virtual void SyncSelected() {}

 protected:
  CElement() = default;

  // For constructors: makes the element's view under the parent, becomes its controller and
  // announces it with NotifyChildAdded. Without a parent the caller owns the view's one reference.
  CView* CreateView(CView* parent);

 private:
  friend class CView;
  void PassToParent(void (CView::*handler)(const POINTER_INPUT&), const POINTER_INPUT& input);

  CView* view_ = nullptr;
  KindTag kindTag_ = nullptr;
};

#pragma once

#include "gui/widgets/container.h"
#include "platform/protocols/blt_redirect.h"

// The floating window that shows another component's drawing. It is dragged by its frame.
class CBltWindow final : public CContainer {
 public:
  // The component outlives the window.
  CBltWindow(CView* parent, BltRedirectProtocol* component);

  bool IsDragging() const { return dragging_; }
  // Takes the content's place and size from the component and shows the pixels; with copyPixels,
  // those that the component hands over. Too few pixels leave the picture as it was.
  void RefreshContent(bool copyPixels, ByteView pixels = {});

  // Its image is the component's pixels.
  CView* GetContent() override { return content_; }
  void OnLeftDown(const POINTER_INPUT& input) override;
  void OnLeftUp(const POINTER_INPUT& input) override;
  void OnMouseEnter(const POINTER_INPUT& /*input*/) override {}
  void OnMouseLeave(const POINTER_INPUT& /*input*/) override {}
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void FrameContent(const SkIRect& content);
  void ShowPixels(ByteView pixels);

  BltRedirectProtocol* component_;
  CView* content_;
  int32_t titleHeight_ = 15;
  bool dragging_ = false;
};

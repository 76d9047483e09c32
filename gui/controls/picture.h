#pragma once

#include "gui/animation/animation.h"
#include "gui/controls/control.h"

// An image, with the hover image laid over it while the pointer is there.
class CPicture : public CControl {
 public:
  explicit CPicture(CView* parent);

  CView* GetImageView() const { return imageView_; }
  CView* GetOverlay() const { return overlay_; }

  void SetAttributes(AttributeList list) override;
  void UpdateStateColours() override;
  CView* GetContent() override { return imageView_; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView* imageView_;
  CView* overlay_;
};

// A picture with a short text on it, which is its value.
class CPictureLabel final : public CPicture {
 public:
  explicit CPictureLabel(CView* parent);

  CTextLabel* GetLabel() const { return label_; }

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;

 private:
  static constexpr VIEW_POINT kCentred = {-1, -1};

  CTextLabel* label_;
  VIEW_POINT position_ = kCentred;
};

// A picture that reports Activate. Its four images are: Image at rest, FocusImage with the focus
// or the pointer, HoverImage when latched, HoverFocusImage when latched under the pointer.
class CPictureButton final : public CPicture {
 public:
  explicit CPictureButton(CView* parent) : CPicture(parent) {}

  bool IsLatched() const { return latched_; }
  void SetLatched(bool on);

  void UpdateStateColours() override;
  void Activate() override;
  bool OnKey(CONTROL_ACTION action) override { return ActivateOnEnter(action); }
  void OnClick(const POINTER_INPUT& input) override;

 private:
  bool latched_ = false;
};

// A picture whose next image slides or grows in. A click reports Activate.
class CImageSwitcher final : public CPicture, private CAnimationListener {
 public:
  enum class Transition : uint8_t { Slide, Grow };

  explicit CImageSwitcher(CView* parent) : CPicture(parent) {}

  void SetTransition(Transition transition) { transition_ = transition; }
  void SetImageId(uint16_t number);
  // Brings the present image in over the one shown before. A running transition ends first.
  void StartTransition();

  void SetAttributes(AttributeList list) override;
  void UpdateStateColours() override;
  CView* GetContent() override { return GetView(); }
  void OnClick(const POINTER_INPUT& input) override;

 private:
  static constexpr uint32_t kTransitionMs = 400;

  void OnProgress(int32_t id, double t) override;
  void OnEnd(int32_t id) override;

  CAnimation animation_{this, kTransitionMs, EaseInCubic};
  Transition transition_ = Transition::Slide;
};

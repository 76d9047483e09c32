#pragma once

#include "gui/animation/animation.h"
#include "gui/widgets/container.h"

// A turning fan: one image of a cycle at a time, stretched over the widget.
class CAnimatedImage final : public CContainer, private CAnimationListener {
 public:
  // The first two choose the cycle as well; the others only the interval.
  enum class FrameMode : uint8_t { SixFrames, TenFrames, Fast, AlsoFast, Slow, Medium };

  explicit CAnimatedImage(CView* parent);

  void SetFrameMode(FrameMode mode);
  void Play(bool start);
  bool IsPlaying() const { return animation_.IsRunning(); }
  // Shown instead of the cycle unless it is 0.
  void SetFixedImage(uint16_t number);
  uint16_t GetImageNumber() const;

  CView* GetContent() override { return GetView(); }
  void Draw(SkCanvas& canvas) override;

 private:
  void OnProgress(int32_t /*id*/, double /*t*/) override {}
  void OnEnd(int32_t id) override;

  CAnimation animation_;
  uint16_t fixedImage_ = 0;
  uint16_t frame_ = 0;
  bool longCycle_ = false;
};

#include "gui/controls/animated_image.h"

#include "resources/skin_ids.h"

namespace {

// A cycle counts down from its first image.
struct FRAME_CYCLE {
  SkinImage first;
  uint16_t length;
};
constexpr FRAME_CYCLE kShortCycle = {SkinImage::FastFan1, 6};
constexpr FRAME_CYCLE kLongCycle = {SkinImage::SlowFan1, 10};

constexpr uint32_t kInitialFrameMs = 50;
// By FrameMode.
constexpr uint32_t kFrameMs[] = {33, 33, 33, 33, 500, 62};

}  // namespace

CAnimatedImage::CAnimatedImage(CView* parent)
    : CContainer(parent), animation_(this, kInitialFrameMs, EaseLinear) {
  animation_.SetPingPong(true);
}

void CAnimatedImage::SetFrameMode(FrameMode mode) {
  const auto index = static_cast<size_t>(mode);
  if (index < std::size(kFrameMs)) animation_.SetDuration(kFrameMs[index]);
  if (mode == FrameMode::SixFrames) longCycle_ = false;
  if (mode == FrameMode::TenFrames) longCycle_ = true;
}

void CAnimatedImage::Play(bool start) {
  start ? animation_.StartAnimation() : animation_.Stop();
  GetView()->Redraw();
}

void CAnimatedImage::SetFixedImage(uint16_t number) {
  if (std::exchange(fixedImage_, number) != number) GetView()->Redraw();
}

uint16_t CAnimatedImage::GetImageNumber() const {
  if (fixedImage_ != 0) return fixedImage_;
  // The counter may be left over from the longer cycle.
  const FRAME_CYCLE& cycle = longCycle_ ? kLongCycle : kShortCycle;
  return static_cast<uint16_t>(cycle.first) - frame_ % cycle.length;
}

void CAnimatedImage::OnEnd(int32_t /*id*/) {
  frame_ = (frame_ + 1) % (longCycle_ ? kLongCycle : kShortCycle).length;
  GetView()->Redraw();
}

void CAnimatedImage::Draw(SkCanvas& canvas) {
  CContainer::Draw(canvas);
  const SkBitmap* image = Style().images.normal.LoadNumber(GetImageNumber());
  if (!image) return;
  canvas.drawBitmapRect(*image, nullptr,
                        SkRect::MakeWH(GetView()->GetWidth(), GetView()->GetHeight()));
}

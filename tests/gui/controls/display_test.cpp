// The controls that only show something, and the floating window.

#include "gui/controls/animated_image.h"
#include "gui/controls/blt_window.h"
#include "gui/controls/gauge.h"
#include "gui/controls/picture.h"
#include "gui/controls/progress_bar.h"
#include "tests/gui/controls/control_fixture.h"

namespace {

using namespace std::chrono_literals;
using enum Attribute;
using DisplayTest = ControlTest;

TEST_F(DisplayTest, AProgressBarNeverOverflows) {
  auto* progress = AddControl<CProgressBar>({20, 20, 302, 20});
  // A width of 302 leaves 300 for the bar. A total of 0 counts as 100, so {3, 0} gives 3% or 9,
  // and anything above the total stops at 300. In the last case 300 times the value no longer fits
  // in 32 bits.
  const std::pair<FRACTION, int32_t> kCases[] = {
      {{50, 100}, 150}, {{3, 0}, 9}, {{250, 100}, 300}, {{0x80000000, 0xFFFFFFFF}, 150}};
  for (const auto& [fraction, width] : kCases) {
    progress->SetText(fraction);
    EXPECT_EQ(progress->GetBar()->GetWidth(), width);
  }
}

TEST_F(DisplayTest, AGaugeReadsItsValueByStyleAndDrawsWithoutASpan) {
  auto* gauge = AddControl<CGauge>({20, 20, 200, 200}, {TextStyle::Unsigned16, 450},
                                   {{StartAngle, 30}, {EndAngle, 330}});
  // The needle is 240 of the 300 degrees past the start at 30.
  EXPECT_EQ(gauge->GetNeedleAngle(), 270);
  // Unsigned8 keeps the low byte, 90, for both the needle and the label.
  Fill(gauge, {TextStyle::Unsigned8, 0x100 + 90});
  EXPECT_EQ(gauge->GetNeedleAngle(), 150);
  EXPECT_EQ(gauge->GetLabel()->GetText(), u"90");
  // With no angles set there is no span to divide the value over; Settle makes the gauge draw
  // itself, which is all this part asks of it.
  AddControl<CGauge>({300, 20, 200, 200}, {TextStyle::Unsigned16, 450});
  Settle();
}

TEST_F(DisplayTest, TheFanCountsDownThroughItsCycleUntilStopped) {
  auto* fan = AddControl<CAnimatedImage>({20, 20, 40, 40});
  fan->SetFrameMode(CAnimatedImage::FrameMode::SixFrames);
  fan->Play(true);
  std::vector<int> images = {fan->GetImageNumber()};
  // Looks every 10ms and notes each change. The limit of 100 rounds ends the loop after one second
  // if the fan stands still.
  for (int i = 0; i < 100 && images.size() < 7; ++i) {
    RunFor(10ms);
    if (fan->GetImageNumber() != images.back()) images.push_back(fan->GetImageNumber());
  }
  EXPECT_EQ(images, (std::vector{1844, 1843, 1842, 1841, 1840, 1839, 1844}));
  fan->Play(false);
  fan->SetFrameMode(CAnimatedImage::FrameMode::TenFrames);
  RunFor(100ms);
  // A stopped fan takes the first image of the new mode and stays on it, though time goes on.
  EXPECT_EQ(fan->GetImageNumber(), 1854);
}

TEST_F(DisplayTest, AnInterruptedTransitionEndsWhereAPlainPictureWould) {
  auto* switcher = AddControl<CImageSwitcher>({20, 20, 40, 40}, {}, {{Image, SkinImage::SlowFan1}});
  auto* picture = AddControl<CPicture>({80, 20, 40, 40}, {}, {{Image, SkinImage::StoppedFan}});
  for (const auto transition :
       {CImageSwitcher::Transition::Slide, CImageSwitcher::Transition::Grow}) {
    switcher->SetTransition(transition);
    switcher->SetImageId(static_cast<uint16_t>(SkinImage::StoppedFan));
    // The second round starts while the first transition is still running, so Grow has to take
    // over from a half-finished Slide.
    switcher->StartTransition();
    RunFor(100ms);
    EXPECT_NE(switcher->GetImageView()->GetBounds(), switcher->GetView()->GetBounds());
  }
  RunFor(400ms);
  // Compares pixels and not just bounds, so a leftover offset or scale would show up.
  EXPECT_EQ(Capture(switcher->GetView()), Capture(picture->GetView()));
}

// A component whose content is all of one colour.
struct Component : BltRedirectProtocol {
  static constexpr uint32_t kColour = 0x3366CC;

  // The cast holds because each self passed in is the base part of a Component.
  static Component& Of(BltRedirectProtocol* self) { return *static_cast<Component*>(self); }

  // The braces set the protocol's unassigned members to null. The lambdas capture nothing, so they
  // can be plain function pointers, and they reach their state through self.
  Component() : BltRedirectProtocol{} {
    GetSize = [](BltRedirectProtocol* self, uint32_t* width, uint32_t* height) {
      std::tie(*width, *height) = Of(self).size;
      return EFI_SUCCESS;
    };
    // The protocol passes y before x, while the pair keeps x first.
    GetPosition = [](BltRedirectProtocol* self, uint32_t, uint32_t* y, uint32_t* x) {
      std::tie(*x, *y) = Of(self).position;
      return EFI_SUCCESS;
    };
    SetPosition = [](BltRedirectProtocol* self, uint32_t, uint32_t y, uint32_t x) {
      Of(self).position = {x, y};
      return EFI_SUCCESS;
    };
    // Writes into the caller's buffer, which must have room for width times height pixels.
    GetPixels = [](BltRedirectProtocol* self, void** pixels) {
      std::fill_n(static_cast<uint32_t*>(*pixels), Of(self).size.first * Of(self).size.second,
                  kColour);
      return EFI_SUCCESS;
    };
  }

  std::pair<uint32_t, uint32_t> size = {300, 200};
  std::pair<uint32_t, uint32_t> position = {100, 120};
};

TEST_F(DisplayTest, TheFloatingWindowFramesItsContentAndStaysOnTheScreen) {
  Component component;
  auto* window = Create<CBltWindow>(Root(), &component);
  window->RefreshContent(true);
  // The frame adds 2 at the left, right and bottom and 40 at the top: 100 - 2, 120 - 40, 300 + 4
  // and 200 + 42.
  EXPECT_EQ(window->GetView()->GetBounds(), SkIRect::MakeXYWH(98, 80, 304, 242));
  EXPECT_EQ(Capture(window->GetView()).Count(Component::kColour), 300u * 200);

  // This drag starts inside the content, so the window stays; the next ones start in the bar above
  // it.
  Drag(200, 200, 400, 400);
  EXPECT_EQ(component.position, std::pair(100u, 120u));
  // The pointer goes 138 left and 20 down. That would put the content at -38, so the window stops
  // at the screen's edge with the content 2 inside it.
  Drag(200, 90, 62, 110);
  EXPECT_EQ(component.position, std::pair(2u, 140u));
  Drag(10, 110, 1000, 110);
  EXPECT_EQ(window->GetView()->GetBounds().right, 1024);

  const sim::Frame before = Capture();
  // One byte short of a full picture of 300 by 200 pixels at 4 bytes each.
  const std::vector<uint8_t> tooFew(300 * 200 * 4 - 1);
  window->RefreshContent(false, tooFew);
  // In 32 bits this width times this height comes out as 0, so a test of the product alone would
  // not notice the size. The window must keep its last picture both times.
  component.size = {0x80000000, 2};
  window->RefreshContent(true);
  EXPECT_EQ(Capture(), before);
}

}  // namespace

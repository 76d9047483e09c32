/*
 * Compares what incremental repainting leaves on the simulated display with what a full repaint
 * gives, and checks how little is redrawn and kept in memory. One fixture forces full repaints and
 * records the areas sent to the display. A second builds on it and applies seeded random changes
 * to a tree of views. The remaining tests use fixed scenes whose rectangles, byte counts and
 * colours can be worked out by hand.
 */
#include <random>

#include "gui/core/toolkit.h"
#include "gui/view/dirty_region_manager.h"
#include "gui/view/layer.h"
#include "gui/view/shape_painter.h"
#include "tests/gui/gui_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Repaint : public GuiTest {
 protected:
  // Nothing is taken over from earlier passes, neither pixels nor layers.
  sim::Frame CaptureFullRepaint() {
    GetDesktop().GetScreenRoot()->DropLayers();
    GetDesktop().GetScreenRoot()->Invalidate();
    return Capture();
  }

  std::vector<sim::Area> UpdatesOf(const std::function<void()>& change) {
    // Settling before the list is cleared keeps repaints that were already pending out of the
    // result; settling after the change lets its own updates arrive.
    Settle();
    machine.display.updates.clear();
    change();
    Settle();
    return machine.display.updates;
  }
};

class RandomScene : public Repaint, public testing::WithParamInterface<int> {
 protected:
  static constexpr int32_t kWidth = 400;
  static constexpr int32_t kHeight = 300;

  RandomScene() {
    // The base constructor has already started the toolkit on its default mode, so it is stopped,
    // given the small mode and started again. The backdrop is then set on the new root.
    StopToolkit();
    machine.display.OfferModes({{kWidth, kHeight}});
    StartToolkitOnDisplay();
    Root()->SetBackgroundColour(kAlphaMask | kBackdrop);
  }

  // Both ends are included. A negative low works because the unsigned sum wraps and converts back:
  // low -50 with remainder 10 gives -40.
  int32_t Between(int32_t low, int32_t high) { return low + random() % (high - low + 1); }
  bool OneIn(int32_t n) { return Between(1, n) == 1; }
  // One fifth of the results are 0, two fifths have a random alpha, and two fifths are opaque.
  uint32_t AnyColour() { return OneIn(5) ? 0 : OneIn(2) ? random() : random() | kAlphaMask; }

  void Add(CView* parent) {
    CView* view = nullptr;
    if (OneIn(4)) {
      CTextLabel* label = Create<CTextLabel>(parent);
      label->SetText(u"Some \x1B[33mwrapped text");
      view = label->GetView();
      view->SetColour(AnyColour());
    } else {
      view = OneIn(4) ? Create<CShapePainter>(parent)->GetView() : Create<CView>(parent);
      if (!OneIn(4)) view->SetBackgroundColour(AnyColour());
    }
    // Nested views start closer to their parent's origin than pages do. Negative positions and
    // zero sizes are possible, so views partly off the screen and empty views are part of the
    // scene.
    const int32_t reach = parent == Root() ? 250 : 60;
    Place(view, Between(-50, reach), Between(-50, reach), Between(0, 250), Between(0, 200));
    views.push_back(view);
  }

  void Change() {
    // Weak references to destroyed views read as null and must go before Any picks one. Any also
    // needs a list that is not empty, which is why the first view goes to the root.
    std::erase(views, nullptr);
    if (views.size() < 15) return Add(views.empty() || OneIn(3) ? Root() : Any());
    CView* view = Any();
    switch (Between(0, 17)) {
      case 0: return Add(view);
      case 1: return view->GetParent()->RemoveChild(view);
      case 2: return view->SetX(Between(-150, 420));
      case 3: return view->SetPosition(Between(-30, 100), Between(-30, 100));
      case 4: return view->SetWidth(Between(0, 300));
      case 5: return view->SetHeight(Between(0, 300));
      case 6: return view->SetVisible(!OneIn(3));
      case 7: return view->BringToFront();
      case 8: return view->SendToBack();
      case 9: return view->SetAlpha(OneIn(2) ? 255 : Between(0, 255));
      case 10: return view->SetBackgroundColour(AnyColour());
      case 11: return view->SetColour(AnyColour());
      case 12: return view->SetClipChildren(OneIn(2));
      case 13: return view->SetRotation(OneIn(2) ? 0 : Between(-180, 180));
      case 14: return view->SetPivotX(Between(0, 100));
      case 15: return view->SetLayerCaching(OneIn(3));
      case 16: return view->SetHasContent(!OneIn(3));
      default: return machine.tablet.MoveTo(Between(0, kWidth - 1), Between(0, kHeight - 1));
    }
  }

  CView* Any() { return views[random() % views.size()]; }

  // Seeded from the test parameter, so a failing scene can be replayed.
  std::mt19937 random{static_cast<uint32_t>(GetParam())};
  std::vector<WeakRef<CView>> views;
};

TEST_P(RandomScene, TheScreenAlwaysEqualsAFullRepaint) {
  for (int round = 0; round < 120; ++round) {
    for (int passes = Between(1, 3); passes > 0; --passes) {
      // One to three changes go in before a single pass, without settling, so new changes also
      // meet work that is still pending from the pass before.
      for (int changes = Between(1, 3); changes > 0; --changes) Change();
      GetUiSystem().RunPass();
    }
    Settle();
    // The partial result has to be captured first, because the full repaint drops the layers and
    // redraws the screen. An empty area means that no pixel differs.
    const sim::Frame partial = Capture();
    ASSERT_EQ(partial.DifferenceFrom(CaptureFullRepaint()), sim::Area{}) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomScene, testing::Values(1, 2, 33, 75));

TEST_F(Repaint, DirtyRectanglesNeverOverlapAndTooManyBecomeTheScreen) {
  Settle();
  CDirtyRegionManager& manager = GetDirtyRegionManager();
  // The first two rectangles are apart. The third overlaps the second and they merge to 5,0,30,55,
  // which now overlaps the first, so the result is 0,0,30,60. The fourth lies to the right of the
  // 1024 wide screen and is dropped.
  for (const SkIRect& area :
       {SkIRect{0, 50, 10, 60}, {20, 0, 30, 55}, {5, 0, 25, 10}, {2000, 0, 2010, 10}}) {
    manager.AddDirtyRect(area);
  }
  EXPECT_THAT(manager.GetDirtyRects(), ElementsAre(SkIRect{0, 0, 30, 60}));
  // These 39 have gaps of 10 between them and join the merged one, so 40 are kept. One more
  // separate rectangle replaces them all with the whole screen.
  for (int i = 1; i < 40; ++i) manager.AddDirtyRect(SkIRect::MakeXYWH(i * 20, 100, 10, 10));
  EXPECT_EQ(manager.GetDirtyRects().size(), 40u);
  manager.AddDirtyRect({0, 200, 10, 210});
  EXPECT_THAT(manager.GetDirtyRects(), ElementsAre(SkIRect{0, 0, 1024, 768}));
}

TEST_F(Repaint, OnlyWhatChangedReachesTheScreen) {
  CView* covered = AddView(Root(), 0, 0, 500, 500, 0xFF00FF00);
  CView* page = AddView(Root(), 0, 0, 1024, 768, 0xFF203040);
  CView* row = AddView(page, 100, 100, 300, 30, 0x33FFFFFF);
  ShowCursor();
  MovePointer(700, 700);

  EXPECT_THAT(UpdatesOf([&] { row->SetBackgroundColour(0x55FFFFFF); }),
              ElementsAre(sim::Area{100, 100, 300, 30}));
  // The update is the union of the old and new cursor areas: a 32 by 32 cursor moved by 10 and 5
  // gives 42 by 37.
  EXPECT_THAT(UpdatesOf([&] { machine.tablet.MoveTo(710, 705); }),
              ElementsAre(sim::Area{700, 700, 42, 37}));
  // None of these changes a visible pixel: the page is redrawn with the same content, the row is
  // already at that position, and the covered view lies wholly beneath the opaque page.
  EXPECT_THAT(UpdatesOf([&] {
                page->Redraw();
                row->SetPosition(100, 100);
                covered->SetBackgroundColour(0xFF0000FF);
              }),
              IsEmpty());
}

TEST_F(Repaint, LayersExistOnlyForWhatIsSeen) {
  Settle();
  const int64_t before = gLayerBytes;
  CView* covered = AddView(Root(), 0, 0, 50, 50, 0x80FF0000);
  AddView(Root(), 0, 0, 1024, 768, 0xFF203040);
  CView* column = Create<CTextLabel>(Root())->GetView();
  Place(column, 0, 0, 1000, 20000);
  // Only one column of this view is on the screen, yet its layer has the full 50 by 50 pixels.
  CView* view = AddView(Root(), -49, 0, 50, 50, 0x80FF0000);
  Settle();
  EXPECT_EQ(covered->GetLayer(), nullptr);
  // The covered view has no layer. At four bytes a pixel the text column would need 80 million
  // bytes for its full size, so the sum also shows that it has none of that size.
  EXPECT_EQ(gLayerBytes - before, 4 + 50 * 50 * 4);
  // At -50 the right edge just touches the screen and the layer stays; one step further it is
  // gone, without a pass in between.
  view->SetX(-50);
  EXPECT_NE(view->GetLayer(), nullptr);
  view->SetX(-51);
  EXPECT_EQ(view->GetLayer(), nullptr);

  // Pages that are shown one over the other do not pile up.
  for (int i = 0; i < 20; ++i) {
    AddView(AddView(Root(), 0, 0, 1024, 768, 0xFF203040), 0, 0, 1024, 768, 0x80000000 + i);
    Settle();
    // A full screen layer takes 3 MiB, so the limit leaves room for twelve, while the twenty
    // translucent views alone would need 60.
    EXPECT_LT(gLayerBytes, 36 << 20);
  }
}

TEST_F(Repaint, CompositingAppliesAlphaRotationMatrixAndBlur) {
  Root()->SetBackgroundColour(kColorBlack);
  CView* parent = AddView(Root(), 0, 0, 100, 100);
  CView* child = AddView(parent, 0, 0, 100, 100, kColorWhite);
  parent->SetAlpha(128);
  child->SetAlpha(128);
  // 128 * 128 / 255 is about 64, and white over black shows that value directly. Caching the
  // parent's layer must not change it.
  EXPECT_EQ(child->GetEffectiveAlpha(), 64);
  EXPECT_NEAR(BlueOf(PixelAt(50, 50)), 64, 1);
  parent->SetLayerCaching(true);
  EXPECT_NEAR(BlueOf(PixelAt(50, 50)), 64, 1);

  CView* needle = AddView(Root(), 200, 240, 100, 20, 0xFFFF0000);
  // The pivot lies at 250,250 on the screen, so a quarter turn makes the needle cover 240 to 260
  // across and 200 to 300 down.
  needle->SetPivotX(50);
  needle->SetPivotY(10);
  needle->SetRotation(90);
  EXPECT_EQ(PixelAt(250, 205), 0xFF0000u);
  EXPECT_EQ(PixelAt(205, 250), 0u);
  // Four rows of five, one row for each output channel: green takes the red input, alpha stays,
  // and red and blue become 0.
  const SkColorMatrix redToGreen{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  needle->SetShaderBlock(&redToGreen);
  EXPECT_EQ(PixelAt(250, 205), 0x00FF00u);

  CView* direct = AddView(Root(), 400, 0, 2, 2);
  // Pixels are stored row by row, so index 3 of a 2 by 2 view is its lower right pixel, at 401,1.
  direct->GetLayerPixels()[3] = 0xFF123456;
  EXPECT_EQ(PixelAt(401, 1), 0x123456u);

  AddView(Root(), 600, 0, 424, 768, kColorWhite);
  CView* dialog = AddView(Root(), 590, 500, 20, 20, 0xFF0000FF);
  dialog->SetBlurBehind(true);
  // The blur averages 21 pixels, here 590 to 610, of which the 11 from 600 on are white and the
  // others black. The point lies far above the dialog, so the blur is not limited to its bounds,
  // while the dialog itself stays sharp.
  EXPECT_EQ(BlueOf(PixelAt(600, 100)), 255u * 11 / 21);
  EXPECT_EQ(PixelAt(590, 500), 0x0000FFu);
  Root()->RemoveChild(dialog);
  EXPECT_EQ(PixelAt(600, 100), 0xFFFFFFu);
}

}  // namespace

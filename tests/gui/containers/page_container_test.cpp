/*
 * Drives the page, list, popup, grid, setup and slide-out containers with simulated keys, pointer
 * moves and time, then checks where the focus, the views and the events end up. AddTiles appends
 * to one shared set of tiles, so a tile's number follows the order of the calls across all
 * containers of a test. Walk presses its keys in turn and gives the tile focused after each one.
 * Slides, scrolling and timers take simulated time, so RunFor has to come before their result is
 * read.
 */
#include "gui/containers/grid_container.h"
#include "gui/containers/horizontal_list_container.h"
#include "gui/containers/popup_container.h"
#include "gui/containers/setup_page_container.h"
#include "gui/containers/slide_out_container.h"
#include "gui/containers/vertical_list_container.h"
#include "tests/gui/containers/container_fixture.h"

namespace {

using namespace sim::key;
using namespace std::chrono_literals;
using testing::ElementsAre;
using Pages = ContainerTest;

TEST_F(Pages, NavigationModeDecidesWhatLeavesAnArea) {
  // Tiles 0 | 1 2 | 3, the middle two in the area; each key is pressed on tile 2.
  AddTiles(page, 1, 50, 20);
  auto* area = Add<CPageContainer>(page, {100, 0, 200, 20});
  AddTiles(area, 2, 50, 20);
  AddTiles(page, 1, 50, 20);
  // The four numbers are the tiles reached from tile 2 by Right, Down, Up and Tab. Under
  // RowPassDown, {1, 3, 2, 2} means that Right wraps to tile 1 within the area, Down leaves for
  // tile 3, and Up and Tab stay put.
  const struct {
    PageNavigation mode;
    std::vector<int> afterRightDownUpTab;
  } cases[] = {
      {PageNavigation::Wrap, {1, 1, 1, 2}},
      {PageNavigation::PassAtEnds, {3, 3, 1, 2}},
      {PageNavigation::TabAreas, {3, 2, 2, 1}},
      {PageNavigation::RowPassDown, {1, 3, 2, 2}},
      {PageNavigation::RowPassUp, {1, 2, 0, 2}},
      {PageNavigation::RowPassBoth, {1, 3, 0, 2}},
      {PageNavigation::RowClosed, {2, 2, 2, 2}},
      // The outer page takes tile 2 for its own child and wraps round from it.
      {PageNavigation::PassEverything, {0, 0, 1, 2}},
  };
  for (const auto& [mode, expected] : cases) {
    area->SetAttributes(Attributes{{Attribute::Navigation, mode}});
    std::vector<int> reached;
    for (const sim::Key key : {Right, Down, Up, Tab}) {
      // Going through tile 1 first gives each press the same starting point, whatever the key
      // before it left focused.
      Focus(tiles[1]);
      Focus(tiles[2]);
      reached.push_back(Walk({key}).front());
    }
    EXPECT_EQ(reached, expected) << int(mode);
  }
}

TEST_F(Pages, PageKeysSkipDisabledEndsAndUnusedKeysReachTheCallback) {
  auto* list = Add<CVerticalListContainer>(page, {0, 0, 100, 60});
  AddTiles(list, 8, 80, 20);
  for (const size_t disabled : {0, 7}) {
    // The state is set before RegisterFocus, so that the registration sees a disabled tile.
    tiles[disabled]->SetState(WidgetState::Disabled);
    tiles[disabled]->RegisterFocus();
  }
  Listen(page);
  Focus(tiles[1]);
  // Tiles 0 and 7 are disabled, so going up from tile 1 wraps to 6, and the next step from 6 wraps
  // back to 1.
  page->OnKey(ACTION_UP);
  EXPECT_EQ(FocusedTile(), 6);
  page->OnKey(ACTION_NEXT);
  EXPECT_EQ(FocusedTile(), 1);
  page->OnKey(ACTION_END);
  RunFor(150ms);
  EXPECT_EQ(FocusedTile(), 6);
  // Eight tiles of 20 make 160, less the 60 in view gives 100: End scrolls to the very bottom,
  // although the focus stops at tile 6.
  EXPECT_EQ(list->GetContent()->GetY(), -100);

  Walk({Esc, u'x'});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, EventCode::Abort);
  EXPECT_EQ(events[1].action, ACTION_ALPHA);
}

TEST_F(Pages, PopupRingSkipsHiddenChildrenAndTicksUntilItIsDestroyed) {
  auto* popup = Add<CPopupContainer>(page, {0, 0, 300, 100}, {{Attribute::TimerPeriod, 5}});
  AddTiles(popup, 4, 50, 20);
  tiles[1]->SetState(WidgetState::Hidden);
  Focus(tiles[0]);
  // The ring is 0, 2, 3: each arrow or Tab moves along it, and both ends wrap.
  EXPECT_THAT(Walk({Right, Tab, Down, Left}), ElementsAre(2, 3, 0, 3));

  int ticks = 0;
  popup->SetOwner([&](WIDGET_EVENT&) {
    // The third tick removes the popup from inside its own callback, so the popup has to survive
    // being destroyed while it is still reporting.
    if (++ticks == 3) page->GetView()->RemoveChild(popup->GetView());
  });
  RunFor(1s);
  EXPECT_EQ(ticks, 2);
  // At two ticks a second, these two seconds would bring four more; just one arrives, because it
  // ends the popup.
  RunFor(2s);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(tiles[0]);
}

TEST_F(Pages, SlideReturnsHomeEvenWhenRestartedAndFadeHides) {
  auto* sheet = Add<CPageContainer>(page, {40, 30, 200, 100});
  sheet->StartSlide();
  RunFor(200ms);
  EXPECT_GT(sheet->GetView()->GetX(), 40);
  EXPECT_FALSE(gPageTransitionIdle);
  // Restarted while the sheet is off its place: taking the current X as the new home would leave
  // it to the right of 40.
  sheet->StartSlide();
  RunFor(500ms);
  EXPECT_EQ(sheet->GetView()->GetX(), 40);
  EXPECT_TRUE(gPageTransitionIdle);

  sheet->SetFadeOut(true);
  sheet->StartSlide();
  RunFor(200ms);
  EXPECT_LT(sheet->GetView()->GetAlpha(), 255);
  // Ending the fade early hides the view but restores full alpha, so that it is not still faint
  // when shown again.
  sheet->SlideEnd();
  EXPECT_FALSE(sheet->GetView()->IsVisible());
  EXPECT_EQ(sheet->GetView()->GetAlpha(), 255);
}

TEST_F(Pages, SetupPageSendsSidewaysKeysToItsTabs) {
  auto* setup = Add<CZeltSetupPageContainer>(page, {0, 0, 600, 300});
  auto* tabs = Add<CHorizontalListContainer>(
      setup, {0, 0, 250, 30},
      {{Attribute::NoWrap, true}, {Attribute::SelectOnFocus, true}, {Attribute::ListSpacing, 4}});
  AddTiles(tabs, 3, 100, 30);
  auto* sheet = Add<CPageContainer>(setup, {0, 40, 600, 200});
  AddTiles(sheet, 1, 100, 30);
  Listen(setup);

  Focus(tiles[0]);
  EXPECT_THAT(Walk({Left, Right}), ElementsAre(0, 1));
  // The focus leaves the tabs with tab 1 current, so Right on the sheet goes on to tab 2. The
  // second Right has nowhere to go because of NoWrap, and tab 2 is not selected again.
  Focus(tiles[3]);
  EXPECT_EQ(CountEvents(EventCode::SubPageFocused), 1u);
  EXPECT_THAT(Walk({Right, Right}), ElementsAre(2, 2));
  EXPECT_EQ(tiles[2]->selections, 1);
  // Three tabs of 100 do not fit into 250, so the list has scrolled, keeping the spacing of 4 free
  // after the last tab.
  EXPECT_EQ(tiles[2]->GetView()->GetBounds().right, 250 - 4);

  tabs->SetAttributes(Attributes{{Attribute::NoWrap, false}});
  EXPECT_THAT(Walk({Right}), ElementsAre(0));
  EXPECT_EQ(tiles[0]->GetView()->GetAbsoluteX(), 4);
}

TEST_F(Pages, GridFlowsFollowsItsContentAndForgetsRemovedChildren) {
  auto* grid = Add<CGridContainer>(page, {0, 0, 250, 0},
                                   {{Attribute::SpacingX, 10},
                                    {Attribute::SpacingY, 10},
                                    {Attribute::AutoHeight, true},
                                    {Attribute::GridMode, GridMode::CycleAll},
                                    {Attribute::FocusBackground, 0xFF0000FF}});
  AddTiles(grid, 3, 100, 20);
  Listen(grid);
  Focus(tiles[2]);
  // Two tiles and a gap take 210 of the 250, and a third would need 320, so tile 2 starts a second
  // row at 20 + 10. The height becomes 20 + 10 + 20.
  EXPECT_EQ(PositionOf(1), (VIEW_POINT{110, 0}));
  EXPECT_EQ(PositionOf(2), (VIEW_POINT{0, 30}));
  EXPECT_EQ(grid->GetView()->GetHeight(), 50);
  EXPECT_EQ(CountEvents(EventCode::RowFocusGained), 1u);
  // This point is right of the tiles and between the rows, so the blue is the focus background and
  // not part of a tile.
  EXPECT_EQ(Capture().At(240, 25), 0x0000FFu);
  EXPECT_THAT(Walk({Tab, Left}), ElementsAre(0, 2));

  // The child is removed through its view; ApplyOrder then makes the layout drop it, and tile 2
  // moves up into the first row.
  grid->GetContent()->RemoveChild(tiles[0]->GetView());
  grid->GetContent()->GetLayoutManager()->ApplyOrder(grid->GetContent());
  Settle();
  EXPECT_EQ(PositionOf(2), (VIEW_POINT{110, 0}));
  EXPECT_EQ(grid->GetView()->GetHeight(), 20);

  auto* corner = Add<CGridContainer>(page, {300, 0, 200, 100},
                                     {{Attribute::GridMode, GridMode::FromBottomRight}});
  AddTiles(corner, 2, 50, 20);
  // The last child is placed nearest the corner: 200 - 10 - 50 gives 140, and 140 - 15 - 50 gives
  // 75 for the one before it.
  EXPECT_EQ(PositionOf(4), (VIEW_POINT{140, 80}));
  EXPECT_EQ(PositionOf(3), (VIEW_POINT{75, 80}));
}

TEST_F(Pages, SlideOutOpensFromItsCornerAndClosesToTheLeft) {
  AddTiles(page, 1, 50, 20);
  auto* panel = Add<CSlideOutContainer>(page, {600, 100, 200, 300});
  AddTiles(panel, 2, 100, 30);
  // Moves the pointer out of an open panel, and tells whether the panel stays.
  const auto staysAfterLeaving = [&](CSlideOutContainer* slideOut, VIEW_POINT from, VIEW_POINT to) {
    // The pointer has to be inside first, or the second move would not count as leaving.
    MovePointer(from.x, from.y);
    MovePointer(to.x, to.y);
    RunFor(800ms);
    return slideOut->GetView()->IsVisible();
  };
  // The panel spans 600 to 800. A pointer 50 from its right edge does not open it, one 15 from the
  // edge does.
  MovePointer(750, 110);
  RunFor(800ms);
  EXPECT_FALSE(panel->GetContent()->IsVisible());

  MovePointer(785, 110);
  RunFor(800ms);
  EXPECT_TRUE(panel->GetContent()->IsVisible());
  Focus(tiles[1]);
  EXPECT_THAT(Walk({Down, Down}), ElementsAre(2, 2));
  // The point (750, 500) is below the panel's bottom at 400: leaving that way keeps it open, while
  // crossing the left edge at 600 closes it and hands the focus back to the page's tile.
  EXPECT_TRUE(staysAfterLeaving(panel, {750, 300}, {750, 500}));
  EXPECT_FALSE(staysAfterLeaving(panel, {750, 300}, {590, 300}));
  EXPECT_EQ(panel->GetView()->GetX(), 600);
  EXPECT_EQ(FocusedTile(), 0);

  // Its left edge counts where it stands on the screen, whatever the parent's offset.
  auto* area = Add<CPageContainer>(page, {300, 0, 700, 500});
  // On the screen the left edge is at 300 + 300 = 600. Measured against the parent's 300, the
  // pointer at 590 would still seem to be inside.
  auto* inner = Add<CSlideOutContainer>(area, {300, 100, 200, 300});
  MovePointer(785, 110);
  RunFor(800ms);
  EXPECT_TRUE(inner->GetContent()->IsVisible());
  EXPECT_TRUE(staysAfterLeaving(inner, {650, 300}, {620, 300}));
  EXPECT_FALSE(staysAfterLeaving(inner, {650, 300}, {590, 300}));
}

}  // namespace

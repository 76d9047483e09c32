/*
 * Checks how lists, strips and trees move their content, their items and the focus under keys,
 * wheel and pointer. Row sizes are chosen so that each expected offset can be worked out: content
 * that is scrolled down has a negative Y, which goes no lower than the height of the view minus
 * that of the content. Keys act on whatever has the focus, so a test sets that first, and Walk
 * lets the scrolling end after each key before the position is read.
 */
#include "gui/containers/scroll_list_container.h"
#include "gui/containers/strip_container.h"
#include "gui/containers/tree_node_container.h"
#include "gui/containers/vertical_list_container.h"
#include "tests/gui/containers/container_fixture.h"

namespace {

using namespace sim::key;
using namespace std::chrono_literals;
using testing::ElementsAre;

class Lists : public ContainerTest {
 protected:
  // Where white lies in the last 20 columns of a 200 x 100 list at (100, 100).
  sim::Area FindThumb() {
    // White pixels become 1 and others 0, so the difference from a frame of zeros is the box
    // around the white ones, counted from the corner of the crop.
    sim::Frame edge = Capture().Crop({280, 100, 20, 100});
    for (uint32_t& pixel : edge.pixels) pixel = pixel == 0xFFFFFF;
    return edge.DifferenceFrom({20, 100, std::vector<uint32_t>(edge.pixels.size())});
  }

  CTreeNodeContainer* AddNode(CContainer* parent, bool expandable = false) {
    return Add<CTreeNodeContainer>(parent, {0, 0, 300, 0},
                                   {{Attribute::AutoHeight, true},
                                    {Attribute::Focusable, true},
                                    {Attribute::Expandable, expandable}});
  }
};

TEST_F(Lists, VerticalListScrollsItsThumbByKeysWheelAndDrag) {
  auto* list = Add<CVerticalListContainer>(page, {100, 100, 200, 100});
  AddTiles(list, 20, 150, 20);
  const CView* column = list->GetContent();
  Focus(tiles[0]);
  // The view shows 100 of 20 * 20 = 400 pixels, so the thumb is 25 high, and at the end of the
  // list it starts at 75.
  EXPECT_EQ(FindThumb(), (sim::Area{10, 0, 3, 25}));
  EXPECT_THAT(Walk({Up, End, Down}), ElementsAre(0, 19, 19));
  EXPECT_EQ(FindThumb(), (sim::Area{10, 75, 3, 25}));

  // After a page key the focus is on the second row in view: at -200 the view begins with tile 10
  // and tile 11 has the focus, at -300 it is tile 16.
  EXPECT_THAT(Walk({PageUp}), ElementsAre(11));
  EXPECT_EQ(column->GetY(), -200);
  TurnWheel(1);
  TurnWheel(1);
  RunFor(150ms);
  // Each turn takes the focus one row up. Row 9 begins at 180, and the column scrolls just far
  // enough to show it.
  EXPECT_EQ(FocusedTile(), 9);
  EXPECT_EQ(column->GetY(), -180);
  EXPECT_THAT(Walk({PageDown, PageDown}), ElementsAre(15, 16));
  EXPECT_EQ(column->GetY(), -300);

  // The pointer travels 590 pixels, but the content stops at its start.
  Grab(150, 110, 150, 700);
  EXPECT_EQ(column->GetY(), 0);
  Release();
  // The thumb moves the content the other way.
  Grab(292, 110, 292, 160);
  EXPECT_LT(column->GetY(), -30);
}

TEST_F(Lists, ContentOnePixelTooLongScrollsByOnePixel) {
  auto* list = Add<CVerticalListContainer>(page, {100, 100, 200, 100});
  AddTiles(list, 1, 150, 101);
  // A drag of 80 pixels finds only 101 - 100 = 1 to scroll.
  Grab(150, 190, 150, 110);
  EXPECT_EQ(list->GetContent()->GetY(), -1);
}

TEST_F(Lists, APageKeepsWholeTheRowThatTheEdgeCutsAndStopsAtTheEnds) {
  auto* list = Add<CVerticalListContainer>(page, {0, 0, 200, 100});
  AddTiles(list, 10, 150, 30);
  const CView* column = list->GetContent();
  Focus(tiles[0]);
  const auto page = [&](sim::Key key, int32_t fromY) {
    list->ScrollTo(fromY);
    Press(key);
    RunFor(150ms);
    return column->GetY();
  };
  // The row that the bottom edge cuts comes to the top, and the one that the top edge cuts goes
  // whole to the bottom.
  EXPECT_EQ(page(PageDown, 0), -90);
  // The top edge now cuts the same row at 100. Its end at 120 comes to the bottom edge, and 120 -
  // 100 leaves 20.
  EXPECT_EQ(page(PageUp, -100), -20);
  // Neither end is passed: only the rest of the way is scrolled.
  EXPECT_EQ(page(PageUp, -20), 0);
  // Row 8 begins at 240, but the column of 300 ends at 100 - 300 = -200.
  EXPECT_EQ(page(PageDown, -150), -200);
  EXPECT_EQ(page(PageDown, -200), -200);
}

TEST_F(Lists, AKeyEndsAGlideSoThatTheNewFocusStaysInView) {
  auto* list = Add<CVerticalListContainer>(page, {100, 100, 200, 100});
  AddTiles(list, 40, 150, 20);
  Focus(tiles[3]);
  // A flick upwards: six moves of 5 pixels, 10 ms apart.
  machine.clock.frameTime = 0ms;
  MovePointer(150, 190);
  SetButton(true);
  sim::Duration due = machine.clock.Now();
  for (int i = 1; i <= 6; ++i) {
    machine.tablet.MoveTo(150, 190 - i * 5);
    // The clock is moved to a fixed due time rather than by 10 ms, so time that passes within a
    // step does not slow the flick.
    machine.clock.Advance((due += 10ms) - machine.clock.Now());
    GetUiSystem().RunPass();
  }
  Release();
  // Long enough for the glide to begin but not to end, so the key arrives in the middle of it.
  RunFor(20ms);
  Press(Down);
  // A glide that went on after the key would carry the row out of view in this time.
  RunFor(3s);
  ASSERT_EQ(FocusedTile(), 4);
  const SkIRect row = tiles[4]->GetView()->GetBounds();
  EXPECT_GE(row.top, 100);
  EXPECT_LE(row.bottom, 200);
}

TEST_F(Lists, ColumnFollowsHiddenRowsAndKeepsARaisedRowInPlace) {
  auto* list = Add<CVerticalListContainer>(page, {0, 0, 200, 30}, {{Attribute::ListSpacing, 4}});
  AddTiles(list, 4, 150, 10);
  // Raising a tile changes what is painted on top, and must not change its row in the column.
  tiles[0]->GetView()->BringToFront();
  tiles[1]->SetState(WidgetState::Hidden);
  tiles[3]->SetState(WidgetState::Hidden);
  EXPECT_EQ(PositionOf(0).y, 0);
  // The hidden row takes neither height nor spacing: 10 + 4 = 14, and the content ends at 14 + 10
  // = 24.
  EXPECT_EQ(PositionOf(2).y, 14);
  EXPECT_EQ(list->GetContent()->GetHeight(), 24);

  tiles[3]->SetState(WidgetState::Normal);
  gFocusedWidgetView = tiles[3]->GetView();
  // The focus was set directly, so it is this notification that makes the list scroll. The spacing
  // of 4 stays free below the row.
  tiles[3]->GetView()->BubbleEvent(Notification::ScrollIntoView);
  EXPECT_EQ(tiles[3]->GetView()->GetBounds().bottom, 30 - 4);
}

TEST_F(Lists, StripSwapsOnceTheNeighboursMiddleIsReached) {
  auto* strip = Add<CHorizontalStripContainer>(page, {0, 0, 340, 100}, {{Attribute::SpacingX, 10}});
  AddTiles(strip, 4, 100, 40);
  // Three tiles with their gaps take 320 of the 340 pixels, so the fourth starts a second line.
  EXPECT_EQ(PositionOf(3), (VIEW_POINT{0, 40}));
  // The neighbour covers 110 to 210, with its middle at 160. Moved by 59, the right edge of the
  // dragged tile reaches 159 and nothing happens; moved by 60, it reaches the middle and they
  // swap.
  Grab(10, 10, 69, 10);
  Release();
  EXPECT_EQ(PositionOf(0).x, 0);

  Grab(10, 10, 70, 10);
  EXPECT_EQ(PositionOf(1).x, 0);
  MovePointer(900, 10);
  Release();
  EXPECT_EQ(PositionOf(2).x, 110);
  EXPECT_EQ(PositionOf(0).x, 220);
  // The focus list has changed along with the places: the dragged tile is now its last entry.
  EXPECT_EQ(GetFocusList().GetItem(FocusItem::First), tiles[1]->GetView());
  EXPECT_EQ(GetFocusList().GetItem(FocusItem::Last), tiles[0]->GetView());
}

TEST_F(Lists, StripSurvivesAnOversizedItemAndItsRemovalInMidDrag) {
  auto* strip = Add<CHorizontalStripContainer>(page, {0, 0, 100, 100});
  AddTiles(strip, 1, 300, 40);
  Grab(10, 10, 50, 10);
  EXPECT_EQ(PositionOf(0).x, 0);
  // The tile goes while the button is down, so the drag must neither keep it alive nor use it in
  // the steps that follow.
  strip->GetContent()->RemoveChild(tiles[0]->GetView());
  MovePointer(60, 20);
  Release();
  Click(60, 20);
  EXPECT_FALSE(tiles[0]);
}

TEST_F(Lists, ScrollListReportsEveryIdAfterADragAndPassesKeysOnAtItsEnd) {
  auto* list = Add<CHorizontalScrollContainer>(
      page, {0, 0, 200, 200},
      {{Attribute::Orientation, Orientation::Vertical}, {Attribute::ListSpacing, 5}});
  AddTiles(list, 25, 200, 40);
  // An empty tile outside the list, number 25, for the focus to go to after the list's last row.
  AddTiles(page, 1, 0, 0);
  IdList ids;
  for (uint16_t id = 100; id < 125; ++id) ids.push_back(id);
  list->SetText(ids);
  Listen(list);
  Settle();

  // Rows lie 40 + 5 = 45 apart, so 80 pixels carry the first row past two others. The sideways
  // part of the move is ignored.
  Grab(50, 10, 120, 90);
  EXPECT_EQ(PositionOf(0).x, 0);
  Release();
  // The first three ids become 101, 102, 100; the event must carry all 25.
  std::rotate(ids.begin(), ids.begin() + 1, ids.begin() + 3);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_THAT(events[0].value.Ids(), testing::ElementsAreArray(ids));

  Focus(tiles[1]);
  // The focus follows the new order, in which tile 0 stands between 2 and 3.
  EXPECT_THAT(Walk({Down, Down, Down, Down}), ElementsAre(2, 0, 3, 4));
  EXPECT_EQ(tiles[4]->GetView()->GetBounds().bottom, 200 - 5);
  Focus(tiles[24]);
  EXPECT_THAT(Walk({Down}), ElementsAre(25));
  list->ResetScroll();
  EXPECT_EQ(list->GetContent()->GetY(), 0);
}

TEST_F(Lists, TreeWalksItsOpenNodesInOrder) {
  // Room for three rows of 23 pixels.
  auto* list = Add<CVerticalListContainer>(page, {0, 0, 320, 69});
  auto* root = AddNode(list, true);
  auto* disabled = AddNode(root);
  auto* branch = AddNode(root, true);
  auto* leaf = AddNode(branch);
  auto* last = AddNode(list);
  disabled->SetState(WidgetState::Disabled);
  Listen(root);
  const auto walk = [&](std::initializer_list<sim::Key> keys) {
    for (const sim::Key key : keys) Press(key);
    return CContainer::Of(Focused());
  };

  Focus(root);
  EXPECT_EQ(walk({Down}), last);
  // The disabled node is passed over.
  EXPECT_EQ(walk({Up, Right, Down}), branch);
  EXPECT_EQ(walk({Right, Down, Down}), last);
  // The disabled node takes no row either, so root, branch, leaf and last make 4 * 23 = 92, which
  // is 23 more than the view.
  EXPECT_EQ(list->GetContent()->GetY(), -23);
  EXPECT_EQ(walk({Up}), leaf);
  // Two levels deep, at 20 pixels each.
  EXPECT_EQ(leaf->GetView()->GetAbsoluteX(), 40);
  EXPECT_EQ(walk({PageUp}), root);
  EXPECT_EQ(walk({PageDown}), last);
  EXPECT_EQ(walk({Up, Up, Up}), root);

  Click(20, 10);
  // The click has closed the root, so the last node is the second row again.
  EXPECT_EQ(last->GetView()->GetAbsoluteY(), 23);
  // The action has the last 22 of the node's 300 columns: 277 is just outside them and 278 is the
  // first inside.
  Click(277, 10);
  EXPECT_TRUE(events.empty());
  Click(278, 10);
  EXPECT_EQ(CountEvents(EventCode::Activate), 1u);

  list->GetView()->BroadcastEvent(Notification::Expand);
  Settle();
  // With every node open, three rows of 23 lie above the last one.
  EXPECT_EQ(last->GetView()->GetAbsoluteY(), 69);
}

}  // namespace

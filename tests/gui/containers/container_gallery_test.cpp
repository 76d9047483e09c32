// Every container and chart on one screen, saved before and in the middle of some use.

#include <cmath>

#include "gui/charts/fan_curve_graph.h"
#include "gui/charts/shape.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/horizontal_list_container.h"
#include "gui/containers/popup_container.h"
#include "gui/containers/scroll_list_container.h"
#include "gui/containers/slide_out_container.h"
#include "gui/containers/strip_container.h"
#include "gui/containers/tree_node_container.h"
#include "gui/containers/vertical_list_container.h"
#include "tests/gui/containers/chart_fixture.h"

namespace {

using namespace sim::key;
using namespace std::chrono_literals;
using enum Attribute;

constexpr GUI_ATTRIBUTE kPanel = {Background, 0xFF2B2C2D};

// The test addresses tiles by number, and numbers follow the order of creation. The lists have to
// be added before the pictures, whose popup takes the last two tiles; another tile in between
// shifts those after it.
class ContainerGallery : public ChartTest {
 protected:
  // The height of 0 is only a start, as AutoHeight lets the node find its own. The node is
  // returned so that others can be hung below it.
  CTreeNodeContainer* AddNode(CContainer* parent, const char16_t* title, bool expandable = false) {
    auto* node = Add<CTreeNodeContainer>(parent, {0, 0, 220, 0},
                                         {{AutoHeight, true},
                                          {Focusable, true},
                                          {TextSize, 14},
                                          {Expandable, expandable},
                                          {CollapsedIcon, SkinImage::TreeCollapsed},
                                          {ExpandedIcon, SkinImage::TreeExpanded},
                                          {NodeActionIcon, SkinImage::TreeAdd},
                                          {HotNodeActionIcon, SkinImage::TreeAddHot}});
    node->SetTextStyle(TextStyle::Plain);
    node->SetText(title);
    return node;
  }

  // Returns the first top node, from which the test opens the tree by keys.
  CTreeNodeContainer* AddTree() {
    auto* list = Add<CVerticalListContainer>(page, {20, 20, 230, 200}, {kPanel});
    auto* first = AddNode(list, u"Advanced", true);
    auto* processor = AddNode(first, u"Processor", true);
    AddNode(processor, u"Boost");
    AddNode(processor, u"Threads");
    AddNode(first, u"Storage");
    AddNode(AddNode(list, u"Boot", true), u"Fast Boot");
    return first;
  }

  // The tiles are numbered 0 to 11 in the vertical list, 12 to 17 in the scroll list, 18 to 23 in
  // the horizontal list, 24 to 29 in the strip, 30 to 32 in the grid and 33 to 36 in the
  // slide-out.
  void AddLists() {
    AddTiles(Add<CVerticalListContainer>(page, {270, 20, 140, 200}, {kPanel}), 12, 120, 30);
    tiles[2]->SetState(WidgetState::Disabled);
    AddTiles(Add<CHorizontalScrollContainer>(page, {430, 20, 140, 200},
                                             {kPanel, {Orientation, Orientation::Vertical}}),
             6, 140, 44);
    AddTiles(Add<CHorizontalListContainer>(page, {590, 20, 414, 40}, {kPanel}), 6, 90, 40);
    AddTiles(Add<CHorizontalStripContainer>(page, {590, 80, 414, 70}, {kPanel}), 6, 100, 35);
    AddTiles(Add<CGridContainer>(page, {590, 170, 414, 0},
                                 {kPanel,
                                  {AutoHeight, true},
                                  {StartX, 10},
                                  {StartY, 10},
                                  {FocusBackground, 0x40F2B700},
                                  {HoverBackground, 0x401CECFE}}),
             3, 130, 30);
    AddTiles(Add<CSlideOutContainer>(page, {864, 260, 140, 266},
                                     {kPanel, {Orientation, Orientation::Vertical}}),
             4, 140, 40);
  }

  void AddPictures() {
    Add<CShape>(page, {20, 236, 984, 8}, {{TextColour, 0xFF606060}});
    auto* history =
        Add<CFanCurveGraph>(page, {560, 260, 280, 100},
                            {kPanel, {GraphSetting, GRAPH_SETTING{GraphStyle::History, 100}}});
    // The wave swings between 30 and 80, inside the scale of 100.
    for (int i = 0; i < 240; ++i) history->AppendSample(55 + 25 * std::sin(i / 18.0));
    // Static, because the graph is given only the record's address and outlives this call. The
    // last temperature fits the graph's width: 280 - 2 * 17 = 246.
    static constexpr VIXFAN_FAN_RECORD kPreview = [] {
      VIXFAN_FAN_RECORD record{};
      record.standard = {{0, 50, 120, 170, 246}, {96, 96, 50, 0, 0}};
      return record;
    }();
    Add<CFanCurveGraph>(page, {560, 380, 280, 146},
                        {kPanel,
                         {GraphSetting, GRAPH_SETTING{GraphStyle::FanCurve, 100}},
                         {FanRecord, &kPreview},
                         {CurveOffsetX, 17},
                         {CurveOffsetY, 13},
                         {CurveColour, 0xFF1CECFE}});

    CView* box = Create<CWidget>(page->GetContent())->GetView();
    box->SetPosition(20, 560);
    box->SetSize(230, 140);
    box->SetShadowEnabled(true);
    auto* popup = Add<CPopupContainer>(page, {270, 570, 265, 120}, {kPanel});
    AddTiles(popup, 2, 100, 35);
    // The popup's two tiles are placed by hand, relative to the popup: 25 to 125 and 140 to 240,
    // which leaves 25 pixels free on either side of its 265.
    tiles.end()[-2]->GetView()->SetPosition(25, 70);
    tiles.back()->GetView()->SetPosition(140, 70);
  }
};

TEST_F(ContainerGallery, ShowsEveryContainerAtRestAndInUse) {
  CTreeNodeContainer* tree = AddTree();
  AddLists();
  AddPictures();
  CFanChart* chart = AddChart(20, 260);
  chart->SetCurveMode(FanProfile::Standard);
  // The middle tile of the grid.
  Focus(tiles[31]);
  const sim::Frame atRest = Capture();
  SaveScreenshot("rest");
  ShowCursor();

  Focus(tree);
  // Opens Advanced, steps to Processor, opens that and steps to its first child.
  Walk({Right, Down, Right, Down});
  // The nodes end at x = 240, so the pointer is 18 pixels from their right edge, in the strip that
  // belongs to the node's action.
  MovePointer(222, 126);
  SaveScreenshot("tree");

  Focus(tiles[0]);
  Walk({End});
  // Drags the first row of the scroll list down by about two rows of 44, and then the first tile
  // of the strip to the right by two widths of 100.
  Drag(500, 40, 500, 130);
  Drag(640, 100, 840, 100);
  // The pointer enters the slide-out at its top right corner, stays for 800 ms and leaves again
  // below it.
  MovePointer(995, 265);
  RunFor(800ms);
  MovePointer(900, 600);
  chart->SetCurveMode(FanProfile::Manual);
  // Grips the manual point (100, 200): with the chart at (20, 260) and the offset of 10 it lies at
  // (130, 470). The button stays down, so both later frames show the drag under way.
  Grab(130, 470, 220, 380);
  const sim::Frame inUse = Capture();
  SaveScreenshot("use");
  EXPECT_NE(inUse, atRest);

  // Nothing that changed was left out of the repainting.
  GetDesktop().GetScreenRoot()->DropLayers();
  GetDesktop().GetScreenRoot()->Invalidate();
  // This frame is painted wholly anew, while the one before was built up from partial repaints. An
  // empty area means that no pixel differs.
  EXPECT_EQ(Capture().DifferenceFrom(inUse), sim::Area{});
}

}  // namespace
